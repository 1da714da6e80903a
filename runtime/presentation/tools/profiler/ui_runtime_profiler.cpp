/*
 * Builds text reports about the running game and shows them in a list, one string of lines_ per
 * row. A button, or Start for the first report, calls one of the Show methods, which clears
 * lines_, fills it and calls Refresh; the list view then fetches its rows through GetProfilerItem.
 * System information is read from the engine's application object, object lists come from a search
 * over the loaded objects, and the bundle report adds the reference counts kept by the load
 * managers. The rows index lines_ directly, so a change to lines_ needs a Refresh after it.
 */
#include "runtime/presentation/tools/profiler/ui_runtime_profiler.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_assets.h"
#include "engine/assets/clip_assets.h"
#include "engine/assets/data_asset.h"
#include "engine/assets/object_memory.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/system_info.h"
#include "engine/core/system_language_name.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/render/material.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/rect_layout.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/lua/lua_component.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/bundles/ab_load_manager.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

namespace {

std::string Fixed2(double value) {
  // Fixed-point text with two decimals, so 3.14159 gives "3.14". snprintf bounds the write, and a
  // longer result would be cut at 63 characters.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}
std::string Bool(bool value) { return value ? "True" : "False"; }
// Gives, for example, "1920 x 1080 @ 60Hz".
std::string Resolution(const engine::Resolution& r) {
  return std::to_string(r.width) + " x " + std::to_string(r.height) + " @ " + std::to_string(r.refreshRate) + "Hz";
}
std::string RectText(const engine::Rect& r) {
  return "(x:" + Fixed2(r.x) + ", y:" + Fixed2(r.y) + ", width:" + Fixed2(r.width) + ", height:" + Fixed2(r.height) +
         ")";
}
std::string SleepTimeout(int timeout) {
  // The two special values are tested first, as they would otherwise be printed as bare numbers.
  if (timeout == engine::Application::kSystemSetting) return "System Setting";
  if (timeout == engine::Application::kNeverSleep) return "Never Sleep";
  return std::to_string(timeout);
}
// "{0} px / {1:F2} in / {2:F2} cm".
std::string ScreenLength(int pixels, float dpi) {
  // Without a usable dpi (zero or negative) 96 is assumed, which also avoids a division by zero.
  // 1920 pixels at 96 dpi give "1920 px / 20.00 in / 50.80 cm".
  double d = dpi > 0 ? dpi : 96;
  return std::to_string(pixels) + " px / " + Fixed2(pixels / d) + " in / " + Fixed2(pixels * 2.54 / d) + " cm";
}
std::string Header(const std::string& title) { return "<color=#00FF00>" + title + "</color>"; }

// Tries the types that carry a name one after the other. An object of another type gets an empty
// name, so two such objects with the same type and size count as duplicates in ShowObjectsOfType.
std::string ObjectName(const engine::Object& object) {
  if (auto* o = dynamic_cast<const engine::GameObject*>(&object)) return o->name();
  // A component is named only while it is attached to a game object; the check comes before name()
  // is called.
  if (auto* c = dynamic_cast<const engine::Component*>(&object)) return c->gameObject() ? c->name() : "";
  if (auto* a = dynamic_cast<const engine::DataAsset*>(&object)) return a->name();
  if (auto* b = dynamic_cast<const engine::AssetBundle*>(&object)) return b->name();
  if (auto* m = dynamic_cast<const engine::Material*>(&object)) return m->name();
  return "";
}
std::string ShortTypeName(const engine::TypeInfo& type) {
  const std::string& full = type.FullName();
  // Keeps what follows the last dot, so "A.B.Mesh" becomes "Mesh"; a name without a dot is
  // returned whole.
  size_t dot = full.rfind('.');
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace

const engine::TypeInfo& UIRuntimeProfiler::StaticType() {
  // Built on the first call and reused by later ones.
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<UIRuntimeProfiler>("UIRuntimeProfiler", [](engine::TypeBuilder<UIRuntimeProfiler>& t) {
        t.Field("systemBtn", &UIRuntimeProfiler::systemBtn)
            .Field("objectBtn", &UIRuntimeProfiler::objectBtn)
            .Field("sceneObjectBtn", &UIRuntimeProfiler::sceneObjectBtn)
            .Field("bundleBtn", &UIRuntimeProfiler::bundleBtn)
            .Field("textureBtn", &UIRuntimeProfiler::textureBtn)
            .Field("materialBtn", &UIRuntimeProfiler::materialBtn)
            .Field("audioClipBtn", &UIRuntimeProfiler::audioClipBtn)
            .Field("animClipBtn", &UIRuntimeProfiler::animClipBtn)
            .Field("meshBtn", &UIRuntimeProfiler::meshBtn)
            .Field("listView", &UIRuntimeProfiler::listView)
            .Field("buttonListPanel", &UIRuntimeProfiler::buttonListPanel);
      });
  return type;
}

// Picks the largest unit that the value reaches, in steps of 1024: 1023 gives "1023 B", 1536 gives
// "1.50 KB" and 1048576 gives "1.00 MB". Just below a step the rounding shows, as 1048575 gives
// "1024.00 KB". Negative values take the first branch and are printed as bytes.
std::string UIRuntimeProfiler::FormatByteSize(int64_t n) {
  if (n <= 1023) return std::to_string(n) + " B";
  if (n < (int64_t{1} << 20)) return Fixed2(static_cast<float>(static_cast<double>(n) / 1024.0)) + " KB";
  if (n <= (int64_t{1} << 30) - 1)
    return Fixed2(static_cast<float>(static_cast<double>(n) / (1024.0 * 1024.0))) + " MB";
  return Fixed2(static_cast<float>(static_cast<double>(n) / (1024.0 * 1024.0 * 1024.0))) + " GB";
}

void UIRuntimeProfiler::Awake() {
  engine::Ref<UIRuntimeProfiler> self(this);
  // Adds a click listener that resolves the Ref first and runs the action only on a live panel.
  // Buttons that are not assigned are skipped, so a layout may leave some out.
  auto wire = [&](const engine::Ref<engine::Button>& button, std::function<void(UIRuntimeProfiler&)> action) {
    if (!button) return;
    button->onClick.AddListener([self, action] {
      if (UIRuntimeProfiler* me = self.Get()) action(*me);
    });
  };
  wire(systemBtn, [](UIRuntimeProfiler& p) { p.ShowSystemInfo(); });
  wire(objectBtn, [](UIRuntimeProfiler& p) { p.ShowObjectsOfType(engine::Object::StaticType()); });
  wire(sceneObjectBtn, [](UIRuntimeProfiler& p) { p.ShowObjectsOfType(engine::GameObject::StaticType()); });
  wire(textureBtn, [](UIRuntimeProfiler& p) {
    // One button serves two lists: each click shows textures or sprites by the flag, then flips it
    // for the next click.
    p.ShowObjectsOfType(p.showTexturesNext_ ? engine::Texture2D::StaticType() : engine::Sprite::StaticType());
    p.showTexturesNext_ = !p.showTexturesNext_;
  });
  wire(materialBtn, [](UIRuntimeProfiler& p) { p.ShowObjectsOfType(engine::Material::StaticType()); });
  wire(audioClipBtn, [](UIRuntimeProfiler& p) { p.ShowObjectsOfType(engine::AudioClip::StaticType()); });
  wire(animClipBtn, [](UIRuntimeProfiler& p) { p.ShowObjectsOfType(engine::AnimationClip::StaticType()); });
  wire(meshBtn, [](UIRuntimeProfiler& p) { p.ShowObjectsOfType(engine::Mesh::StaticType()); });
  wire(bundleBtn, [](UIRuntimeProfiler& p) { p.ShowLoadedBundles(); });
}

void UIRuntimeProfiler::Start() {
  engine::Ref<UIRuntimeProfiler> self(this);
  // The list starts with no rows and gets its row callback here, before ShowSystemInfo below
  // reports the first real row count through Refresh.
  if (listView)
    listView->InitListView(0, [self](engine::ListView& view, int index) -> engine::GameObject* {
      UIRuntimeProfiler* me = self.Get();
      return me ? me->GetProfilerItem(view, index) : nullptr;
    });
  SetButtonsShown(false);
  ShowSystemInfo();
}

// The Show methods call this with false after a report, so picking one folds the button row away;
// OnEntranceClick brings it back.
void UIRuntimeProfiler::SetButtonsShown(bool shown) {
  if (buttonListPanel) buttonListPanel->SetActive(shown);
}

void UIRuntimeProfiler::OnEntranceClick() {
  if (buttonListPanel) buttonListPanel->SetActive(!buttonListPanel->activeSelf());
}

void UIRuntimeProfiler::Refresh() {
  // Passes on only the number of lines; the texts are read later, when the list view asks for a
  // row.
  if (listView) listView->SetListItemCount(static_cast<int>(lines_.size()), true);
}

engine::GameObject* UIRuntimeProfiler::GetProfilerItem(engine::ListView& view, int index) {
  engine::GameObject* item = view.NewListViewItem("Item");
  // An index outside lines_ gets the row back unfilled.
  if (!item || index < 0 || static_cast<size_t>(index) >= lines_.size()) return item;
  if (auto* text = item->GetComponentInChildren<engine::MeshText>()) {
    auto* rect = dynamic_cast<engine::RectTransform*>(text->transform());
    // The width must be set before the preferred height is read below, since the height of wrapped
    // text depends on it.
    if (rect) rect->sizeDelta.x = static_cast<float>(engine::Engine::Current().application().screenWidth());
    text->text = lines_[static_cast<size_t>(index)];
    // The content-size fitter: the text's height follows its lines.
    if (rect) rect->sizeDelta.y = text->GetPreferredValues().y;
  }
  return item;
}

// Rebuilds lines_ from scratch with one section after another, each opened by a coloured header.
// The values are a snapshot taken during this call; they change only when the report is built
// again.
void UIRuntimeProfiler::ShowSystemInfo() {
  engine::Application& app = engine::Engine::Current().application();
  engine::Engine& eng = engine::Engine::Current();
  lines_.clear();
  // Label and value are joined without a space, so the labels bring their own colon.
  auto row = [&](const std::string& label, const std::string& value) { lines_.push_back(label + value); };
  // FormatByteSize takes a signed count while the profiler's counters are passed here as unsigned,
  // hence the cast.
  auto size = [&](uint64_t bytes) { return FormatByteSize(static_cast<int64_t>(bytes)); };

  // Stays 0 when there is no Lua component or its state does not exist yet, so the report also
  // works before Lua is up.
  uint64_t scriptHeap = 0;
  if (auto* luaComponent = KestrinComponentsGroup::Find<LuaComponent>())
    if (lua::State* env = luaComponent->Env()) scriptHeap = env->MemoryBytes();
  // The Lua state gives a single byte count, which is passed for both script heap arguments.
  engine::ProfilerInfo p = engine::ReadProfilerInfo(scriptHeap, scriptHeap);
  lines_.push_back(Header("Memory Info"));
  row("Supported:", Bool(p.supported));
  row("Enabled:", Bool(p.enabled));
  // The log file's name is shown only when the binary log is on.
  row("Enable Binary Log:", p.enableBinaryLog ? "True, " + p.logFile : "False");
  row("Area Count:", std::to_string(p.areaCount));
  row("Max Used Memory:", size(p.maxUsedMemory));
  row("Script Heap Used Size:", size(p.scriptHeapUsed));
  row("Script Heap Size:", size(p.scriptHeapSize));
  row("Used Heap Size:", size(p.usedHeapSize));
  row("Total Allocated Memory:", size(p.totalAllocated));
  row("Total Reserved Memory:", size(p.totalReserved));
  row("Total Unused Reserved Memory:", size(p.totalUnusedReserved));
  row("Allocated Memory For Graphics Driver:", size(p.graphicsDriver));
  row("Temp Allocator Size:", size(p.tempAllocatorSize));

  // These are references into the application object, as are the graphics, input and screen data
  // further down; nothing is copied but the text of the rows.
  const engine::ApplicationFacts& f = app.facts();
  lines_.push_back(Header("Application Info Information"));
  row("Product Name:", f.productName);
  row("Company Name:", f.companyName);
  row("Game Identifier:", f.identifier);
  row("Engine Version:", app.engineVersion());
  row("App Version:", app.version());
  row("Platform:", app.platformName());
  row("System Language:", engine::SystemLanguageName(app.device().language));
  row("Build Guid:", f.buildGuid);
  row("Target Frame Rate:", std::to_string(eng.time().targetFrameRate()));
  row("Internet Reachability:", f.internetReachability);
  row("Background Loading Priority:", f.backgroundLoadingPriority);
  row("Is Playing:", Bool(true));
  row("Install Name:", f.installerName);
  row("Install Mode:", f.installMode);
  row("Sandbox Type:", f.sandboxType);
  row("Is Mobile Platform:", Bool(f.isMobilePlatform));
  row("Is Console Platform:", Bool(f.isConsolePlatform));
  row("Is Editor:", Bool(app.isEditor()));
  row("Is Focused:", Bool(f.isFocused));
  row("Is Batch Mode:", Bool(f.isBatchMode));
  // A line of its own that leaves a gap before the next header.
  lines_.push_back("\n");

  const engine::GraphicsDeviceInfo& g = app.device().graphics;
  lines_.push_back(Header("Graphics Info"));
  row("Global Maximum LOD:", std::to_string(g.globalMaximumLOD));
  row("Global Render Pipeline:", g.renderPipeline);
  row("Active Tier:", g.activeTier);
  row("Active Color Gamut:", g.activeColorGamut);
  row("Preserve Frame Buffer Alpha:", Bool(g.preserveFramebufferAlpha));
  lines_.push_back("\n");

  lines_.push_back(Header("System Info"));
  row("Device ID:", std::to_string(g.deviceId));
  row("Device Name:", g.deviceName);
  row("Device Vendor ID:", std::to_string(g.vendorId));
  row("Device Vendor:", g.vendor);
  row("Device Type:", g.deviceType);
  row("Device Version:", g.deviceVersion);
  row("Memory Size:", std::to_string(g.memorySizeMB) + "MB");
  row("Multi Threaded:", Bool(g.multiThreaded));
  // The level holds major and minor version in one number, split at the last digit: 45 gives
  // "Shader Model 4.5".
  row("Shader Level :",
      "Shader Model " + std::to_string(g.shaderLevel / 10) + "." + std::to_string(g.shaderLevel % 10));
  row("NPOT Support:", g.npotSupport);
  row("Max Texture Size:", std::to_string(g.maxTextureSize));
  row("Supported Render Target Count:", std::to_string(g.supportedRenderTargetCount));
  row("Copy Texture Support:", g.copyTextureSupport);
  row("Uses Reversed ZBuffer:", Bool(g.usesReversedZBuffer));
  row("Max Cubemap Size:", std::to_string(g.maxCubemapSize));
  row("Graphics UV Starts At Top:", Bool(g.uvStartsAtTop));
  row("Min Constant Buffer Offset Alignment:", Bool(g.minConstantBufferOffsetAlignment));
  row("Has Hidden Surface Removal On GPU:", Bool(g.hasHiddenSurfaceRemovalOnGPU));
  row("Has Dynamic Uniform Array Indexing In Fragment Shaders:",
      Bool(g.hasDynamicUniformArrayIndexingInFragmentShaders));
  row("Has Mip Max Level:", Bool(g.hasMipMaxLevel));
  row("Supports Sparse Textures:", Bool(g.supportsSparseTextures));
  row("Supports 3D Textures:", Bool(g.supports3DTextures));
  row("Supports Shadows:", Bool(g.supportsShadows));
  row("Supports Raw Shadow Depth Sampling:", Bool(g.supportsRawShadowDepthSampling));
  row("Supports Compute Shader:", Bool(g.supportsComputeShaders));
  row("Supports Instancing:", Bool(g.supportsInstancing));
  row("Supports 2D Array Textures:", Bool(g.supports2DArrayTextures));
  row("Supports Motion Vectors:", Bool(g.supportsMotionVectors));
  row("Supports Cubemap Array Textures:", Bool(g.supportsCubemapArrayTextures));
  row("Supports 3D Render Textures:", Bool(g.supports3DRenderTextures));
  // Printed as a number, not through Bool, so that values other than 0 and 1 stay visible; the
  // multisampled textures row below does the same.
  row("Supports Texture Wrap Mirror Once:", std::to_string(g.supportsTextureWrapMirrorOnce));
  row("Supports Graphics Fence:", Bool(g.supportsGraphicsFence));
  row("Supports Async Compute:", Bool(g.supportsAsyncCompute));
  row("Supports Multisampled Textures:", std::to_string(g.supportsMultisampledTextures));
  row("Supports Async GPU Readback:", Bool(g.supportsAsyncGPUReadback));
  row("Supports 32bits Index Buffer:", Bool(g.supports32bitsIndexBuffer));
  row("Supports Hardware Quad Topology:", Bool(g.supportsHardwareQuadTopology));
  row("Supports Mip Streaming:", Bool(g.supportsMipStreaming));
  row("Supports Multisample Auto Resolve:", Bool(g.supportsMultisampleAutoResolve));
  row("Supports Separated Render Targets Blend:", Bool(g.supportsSeparatedRenderTargetsBlend));
  row("Supports Set Constant Buffer:", Bool(g.supportsSetConstantBuffer));
  lines_.push_back("\n");

  const engine::InputInfo& in = app.input();
  lines_.push_back(Header("Input Touch Information"));
  row("Touch Supported:", Bool(in.touchSupported));
  row("Touch Pressure Supported:", Bool(in.touchPressureSupported));
  row("Stylus Touch Supported:", Bool(in.stylusTouchSupported));
  row("Simulate Mouse With Touches:", Bool(in.simulateMouseWithTouches));
  row("Multi Touch Enabled:", Bool(in.multiTouchEnabled));
  lines_.push_back("\n");

  const engine::ScreenInfo& s = app.screen();
  // A target frame rate of zero or less gives no refresh rate to show, so 60 stands in: a 1080 by
  // 1920 screen then reads "1080 x 1920 @ 60Hz".
  engine::Resolution current{app.screenWidth(), app.screenHeight(),
                             eng.time().targetFrameRate() > 0 ? eng.time().targetFrameRate() : 60};
  lines_.push_back(Header("Screen Information"));
  row("Current Resolution:", Resolution(current));
  // Both lengths use the reported dpi, and ScreenLength replaces a missing one by its default,
  // while the DPI row shows the reported value itself. The inches and centimetres can therefore be
  // an estimate when that row says 0.00.
  row("Screen Width:", ScreenLength(app.screenWidth(), s.dpi));
  row("Screen Height:", ScreenLength(app.screenHeight(), s.dpi));
  row("Screen DPI:", Fixed2(s.dpi));
  row("Brightness:", Fixed2(s.brightness));
  row("Screen Orientation:", s.orientation);
  row("Full Screen Mode:", s.fullScreenMode);
  row("Cursor Lock State:", s.cursorLockState);
  row("Is Full Screen:", Bool(s.fullScreen));
  row("Cursor Visible:", Bool(s.cursorVisible));
  row("Auto Landscape Left:", Bool(s.autorotateToLandscapeLeft));
  row("Auto Landscape Right:", Bool(s.autorotateToLandscapeRight));
  row("Auto Portrait:", Bool(s.autorotateToPortrait));
  row("Auto Portrait Upside Down:", Bool(s.autorotateToPortraitUpsideDown));
  row("Sleep Timeout:", SleepTimeout(app.sleepTimeout()));
  row("Safe Area:", RectText({0, 0, static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())}));
  std::string cutouts, resolutions;
  // The separator is added only once there is text before it, so two entries read "a; b" and none
  // leaves the value empty.
  for (const engine::Rect& r : s.cutouts) cutouts += (cutouts.empty() ? "" : "; ") + RectText(r);
  // When no resolutions are reported, the current one is listed, so the row is not left empty.
  std::vector<engine::Resolution> all =
      s.resolutions.empty() ? std::vector<engine::Resolution>{current} : s.resolutions;
  for (const engine::Resolution& r : all) resolutions += (resolutions.empty() ? "" : "; ") + Resolution(r);
  row("Cutouts:", cutouts);
  row("Support Resolutions:", resolutions);

  // Comes after the last push_back, so that the row count covers the whole report.
  Refresh();
  SetButtonsShown(false);
}

// Takes one sample per object found, with its size measured now. The samples hold copied text and
// numbers, not pointers, so they stay valid when an object is destroyed later.
std::vector<UIRuntimeProfiler::ObjectSample> UIRuntimeProfiler::CollectObjectsOfType(const engine::TypeInfo& type) {
  std::vector<ObjectSample> samples;
  // The name and short type come from the object itself, not from the type asked for, so a search
  // for a base type still shows what each object really is.
  for (engine::Object* object : engine::FindObjectsOfTypeAll(type))
    samples.push_back({ObjectName(*object), ShortTypeName(object->Type()),
                       static_cast<int64_t>(engine::RuntimeMemorySize(*object)), false});
  // Largest first, then by type and name. Samples equal in all three fields end up next to each
  // other, which the duplicate search in ShowObjectsOfType depends on.
  std::sort(samples.begin(), samples.end(), [](const ObjectSample& a, const ObjectSample& b) {
    if (a.size != b.size) return a.size > b.size;
    if (a.type != b.type) return a.type < b.type;
    return a.name < b.name;
  });
  return samples;
}

// Lists the objects of a type with totals and marked duplicates. With refresh false it only fills
// lines_, so that a caller can append more before it updates the list.
void UIRuntimeProfiler::ShowObjectsOfType(const engine::TypeInfo& type, bool refresh) {
  std::vector<ObjectSample> samples = CollectObjectsOfType(type);
  // The sums are 64-bit, as many large objects together can exceed what 32 bits hold.
  int64_t total = 0, duplicateSize = 0;
  int duplicates = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    total += samples[i].size;
    // The first sample has none before it to compare with.
    if (i == 0) continue;
    const ObjectSample& before = samples[i - 1];
    // The first of a group of equals stays unmarked and only the further ones count: three equal
    // samples of 100 bytes give a duplicate count of 2 and a duplicate size of 200 B. Equal name,
    // type and size is a hint, not proof, that the contents are the same.
    if (samples[i].name == before.name && samples[i].type == before.type && samples[i].size == before.size) {
      samples[i].highlight = true;
      duplicateSize += samples[i].size;
      ++duplicates;
    }
  }
  lines_.clear();
  lines_.push_back("<color=#00FF00>Type: " + ShortTypeName(type) + "</color>");
  lines_.push_back("Total Size: " + FormatByteSize(total));
  lines_.push_back("Duplicate Sample Size: " + FormatByteSize(duplicateSize));
  lines_.push_back("Duplicate Sample Count: " + std::to_string(duplicates));
  lines_.push_back("Sample Object Count: " + std::to_string(samples.size()));
  for (const ObjectSample& s : samples) {
    std::string line = s.name + ", type:" + s.type + ", size:" + FormatByteSize(s.size);
    // Duplicates stand out in yellow; the tags wrap the whole line.
    lines_.push_back(s.highlight ? "<color=yellow>" + line + "</color>" : line);
  }
  if (refresh) {
    // Skipped for a caller that appends lines, which must then call Refresh itself.
    Refresh();
    SetButtonsShown(false);
  }
}

void UIRuntimeProfiler::ShowLoadedBundles() {
  auto* launcher = KestrinComponentsGroup::Find<LauncherComponent>();
  // In editor resource mode the report ends with the bundle objects; the load managers' records
  // are left out.
  if (launcher && launcher->EditorResourceMode()) {
    ShowObjectsOfType(engine::AssetBundle::StaticType(), true);
    return;
  }
  // Must come first, because it clears lines_; the sections below are appended to its result and
  // shown by the Refresh at the end.
  ShowObjectsOfType(engine::AssetBundle::StaticType(), false);
  auto* assets = KestrinComponentsGroup::Find<AssetComponent>();
  // Each manager may be absent. The headers are then still written, with no records under them.
  AssetLoadManager* cache = assets ? assets->GetAssetLoadManager() : nullptr;
  lines_.push_back("<color=#00FF00>Loaded bundle info:</color>");
  if (ABLoadManager* bundles = cache ? cache->GetABLoadManager() : nullptr) {
    // A failed open has no bundle object: it goes by its bundle name.
    std::vector<std::pair<std::string, int>> records;
    for (const auto& [name, record] : bundles->LoadedABList()) {
      // An entry without a record is passed over, as the lines below read its fields.
      if (!record) continue;
      // Null when the record has no bundle object, which is why the name is chosen by a test.
      engine::AssetBundle* bundle = record->AB.Get();
      records.emplace_back(bundle ? bundle->name() : record->FormatPath, record->RefCount);
    }
    // The most referenced come first, then by name: counts 1, 3, 3 for c, b, a give a, b, c.
    // Entries equal in both keep the order in which the cache listed them.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
      if (a.second != b.second) return a.second > b.second;
      return a.first < b.first;
    });
    for (const auto& [name, count] : records) lines_.push_back("RefCount:" + std::to_string(count) + ", Name:" + name);
  }
  lines_.push_back("<color=#00FF00>Loaded Assets info:</color>");
  if (cache) {
    // Borrowed pointers into the cache's records. They are used only until the end of this block,
    // so the cache must not drop records in between.
    std::vector<const AssetLoadManager::AssetObject*> records;
    for (const auto& [key, record] : cache->LoadedList())
      if (record) records.push_back(record.get());
    // Also by falling reference count, then by bundle path and asset name, so that assets of one
    // bundle with the same count stand together.
    std::stable_sort(records.begin(), records.end(), [](const auto* a, const auto* b) {
      if (a->RefCount != b->RefCount) return a->RefCount > b->RefCount;
      if (a->ABPath != b->ABPath) return a->ABPath < b->ABPath;
      return a->AssetName < b->AssetName;
    });
    for (const auto* r : records)
      lines_.push_back("RefCount:" + std::to_string(r->RefCount) + ", Name:" + r->AssetName + ", Type:" + r->TypeName +
                       ", Bundle:" + r->ABPath);
  }
  // One update for all three sections, now that lines_ is complete.
  Refresh();
  SetButtonsShown(false);
}

// Lua can reach the two reports that need no type argument; ShowObjectsOfType is not bound here
// and is reached through the buttons or ShowLoadedBundles.
void UIRuntimeProfiler::BindLua(lua::State& lua) {
  lua::Class<UIRuntimeProfiler>(lua, "UIRuntimeProfiler")
      .Base<engine::Behaviour>()
      .Method("OnEntranceClick", &UIRuntimeProfiler::OnEntranceClick)
      .Method("ShowSystemInfo", &UIRuntimeProfiler::ShowSystemInfo)
      .Method("ShowLoadedBundles", &UIRuntimeProfiler::ShowLoadedBundles)
      .StaticMethod("FormatByteSize", &UIRuntimeProfiler::FormatByteSize)
      .Params({"bytes"});
}

}  // namespace kestrin::runtime
