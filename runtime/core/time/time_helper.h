#pragma once
// Trusted time: server-anchored time with reboot and drift detection.

namespace kestrin::runtime {

class TimeHelper {
 public:
  // Saves the trusted-time stamps when the application pauses.
  static void OnApplicationPause(bool pause);
  // Saves the trusted-time stamps when the application quits.
  static void OnApplicationQuit();
};

}  // namespace kestrin::runtime
