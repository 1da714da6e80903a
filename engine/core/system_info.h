#pragma once
// Facts about the machine, the graphics device, the screen and the engine's memory, as
// the developer tools show them. Memory, processor count and operating system come from
// the real machine (Linux /proc and uname); the graphics device, the screen beyond its
// size and the input facts are stand-in values of a headless engine, documented here:
// a "Kestrin Headless" device of vendor "Kestrin", shader level 45, 8192 px textures,
// 96 dpi, full brightness, landscape, no touch.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace kestrin::engine {

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
};

struct GraphicsDeviceInfo {
  int deviceId = 0;
  std::string deviceName = "Kestrin Headless";
  int vendorId = 0;
  std::string vendor = "Kestrin";
  std::string deviceType = "Null";
  std::string deviceVersion = "Kestrin Headless 1.0";
  int memorySizeMB = 0;
  bool multiThreaded = false;
  int shaderLevel = 45;
  std::string npotSupport = "Full";
  int maxTextureSize = 8192;
  int supportedRenderTargetCount = 8;
  std::string copyTextureSupport = "None";
  bool usesReversedZBuffer = false;
  int maxCubemapSize = 8192;
  bool uvStartsAtTop = false;
  bool minConstantBufferOffsetAlignment = false;
  bool hasHiddenSurfaceRemovalOnGPU = false;
  bool hasDynamicUniformArrayIndexingInFragmentShaders = true;
  bool hasMipMaxLevel = true;
  bool supportsSparseTextures = false;
  bool supports3DTextures = true;
  bool supportsShadows = true;
  bool supportsRawShadowDepthSampling = true;
  bool supportsComputeShaders = false;
  bool supportsInstancing = true;
  bool supports2DArrayTextures = true;
  bool supportsMotionVectors = false;
  bool supportsCubemapArrayTextures = false;
  bool supports3DRenderTextures = true;
  int supportsTextureWrapMirrorOnce = 0;
  bool supportsGraphicsFence = false;
  bool supportsAsyncCompute = false;
  int supportsMultisampledTextures = 0;
  bool supportsAsyncGPUReadback = false;
  bool supports32bitsIndexBuffer = true;
  bool supportsHardwareQuadTopology = false;
  bool supportsMipStreaming = false;
  bool supportsMultisampleAutoResolve = false;
  bool supportsSeparatedRenderTargetsBlend = false;
  bool supportsSetConstantBuffer = false;
  // Graphics settings.
  int globalMaximumLOD = 2147483647;
  std::string renderPipeline = "Built-in";
  std::string activeTier = "Tier1";
  std::string activeColorGamut = "sRGB";
  bool preserveFramebufferAlpha = false;
};

struct ScreenInfo {
  float dpi = 96;
  float brightness = 1;
  std::string orientation = "LandscapeLeft";
  std::string fullScreenMode = "FullScreenWindow";
  std::string cursorLockState = "None";
  bool fullScreen = true;
  bool cursorVisible = false;
  bool autorotateToLandscapeLeft = true;
  bool autorotateToLandscapeRight = true;
  bool autorotateToPortrait = false;
  bool autorotateToPortraitUpsideDown = false;
  // Empty: the whole screen.
  std::vector<Rect> cutouts;
  // Empty: only the current resolution.
  std::vector<Resolution> resolutions;
};

struct InputInfo {
  bool touchSupported = false;
  bool touchPressureSupported = false;
  bool stylusTouchSupported = false;
  bool simulateMouseWithTouches = false;
  bool multiTouchEnabled = false;
};

struct ApplicationFacts {
  std::string productName = "Kestrin";
  std::string companyName = "Kestrin";
  std::string identifier = "com.kestrin.game";
  std::string buildGuid = "00000000000000000000000000000000";
  std::string internetReachability = "ReachableViaLocalAreaNetwork";
  std::string backgroundLoadingPriority = "BelowNormal";
  std::string installerName = "";
  std::string installMode = "Unknown";
  std::string sandboxType = "Unknown";
  bool isMobilePlatform = true;
  bool isConsolePlatform = false;
  bool isFocused = true;
  bool isBatchMode = true;
  // Where the installed package lies (its assets inside it).
  std::string dataPath = "/data/app/com.kestrin.game/base.apk";
  // The system clipboard's text.
  std::string clipboard = "";
};

// The engine's memory counters; sizes in bytes.
struct ProfilerInfo {
  bool supported = true;
  bool enabled = false;
  bool enableBinaryLog = false;
  std::string logFile = "";
  int areaCount = 0;
  uint64_t maxUsedMemory = 0;
  uint64_t scriptHeapUsed = 0;
  uint64_t scriptHeapSize = 0;
  uint64_t usedHeapSize = 0;
  uint64_t totalAllocated = 0;
  uint64_t totalReserved = 0;
  uint64_t totalUnusedReserved = 0;
  uint64_t graphicsDriver = 0;
  uint64_t tempAllocatorSize = 0;
};

// The process's memory now: resident (allocated) and virtual (reserved) sizes from
// /proc/self/status; zeros where the system does not tell. `scriptHeap` bytes are the
// script runtime's own, added by the caller.
ProfilerInfo ReadProfilerInfo(uint64_t scriptHeapUsed = 0, uint64_t scriptHeapSize = 0);
// The machine's physical memory in MB and its processor count.
int SystemMemoryMB();
int ProcessorCount();
// "<system> <release>" from uname, as "Linux 6.1.0".
std::string OperatingSystemName();

}  // namespace kestrin::engine
