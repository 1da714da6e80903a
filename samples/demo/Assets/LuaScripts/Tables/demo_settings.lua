-- Settings of the demo.
return {
  -- The preference item ("CommonInfos" group) that counts the launches.
  launchCountKey = "DemoLaunchCount",
  -- The canvas the demo panel opens on.
  panelCanvas = "Kestrin/UI/ScreenUICanvas3",
}
