-- Settings of the demo.
return {
  -- The preference item ("CommonInfos" group) that counts the launches.
  launchCountKey = "DemoLaunchCount",
  -- The demo's own event command, fired on the event bus when the panel has started.
  panelStartedEvent = 1001,
  -- The on-demand bundle group fetched once the game has been playing this long (ms).
  bonusGroup = "bonus",
  bonusGroupDelay = 1000,
  -- Where the demo's rewarded ad is placed ("AD_Location" of its analytics) and what it pays.
  rewardedAdSpace = 1,
  rewardedAdCoins = 10,
}
