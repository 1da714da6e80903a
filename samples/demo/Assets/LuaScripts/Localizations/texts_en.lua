-- The demo's texts, by key.
return {
  demo_greeting = "Hello from the demo's Lua scripts!",
}
