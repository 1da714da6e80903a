/*
 * Builds each template as a JSON tree and returns it as text, ready to be added to a test bundle.
 * PanelNode makes one node and nests its children, and PanelRef makes a link to a node by its id,
 * so a panel component's fields can point at parts of the same tree. The functions share no state,
 * and each result is a document of its own, so ids such as "cancel" may recur between templates.
 */
#pragma once
// The framework panels' templates as the tests pack them into "Assets/Framework/Prefabs":
// the loading screen (with or without its transition), its feedback corner, the
// hot-update error dialog, the app-update dialog and the toast.

#include <nlohmann/json.hpp>
#include <string>

namespace kestrin::testing {

inline constexpr const char* kFramework = "Assets/Framework/Prefabs";

// Puts the RectTransform in front of the given components, so index 0 of a node's components is
// its RectTransform; Loading() relies on that. The components argument has to be a JSON array,
// which may be empty, and it is taken by value, so the caller's copy is unchanged.
inline nlohmann::json PanelNode(const std::string& name, const std::string& id, nlohmann::json components,
                                nlohmann::json children = nlohmann::json::array()) {
  components.insert(components.begin(), nlohmann::json{{"type", "Engine.RectTransform"}});
  return {{"name", name}, {"id", id}, {"components", components}, {"children", children}};
}

inline nlohmann::json PanelRef(const std::string& id) { return {{"ref", id}}; }

inline std::string Loading(bool withTransition) {
  // The keys are the component's field names, the same ones the tests read as
  // loading->m_ProgressSlider or loading->content, so a rename has to be made on both sides.
  nlohmann::json fields = {{"m_ProgressSlider", PanelRef("slider")},
                           {"m_ProgressText", PanelRef("text")},
                           {"bg", PanelRef("bg")},
                           {"content", PanelRef("content")},
                           {"feedBackParent", PanelRef("fb")}};
  // Only the two links depend on the flag. The Transition node and its image are in the tree
  // either way, and without the links the panel has no transition to play.
  if (withTransition) {
    fields["transition"] = PanelRef("transition");
    fields["transitionalImage"] = PanelRef("timage");
  }
  // In nlohmann json a braced list made up only of pairs that start with a string becomes an
  // object, and other lists become arrays. So {{"type", ...}} is one component, and the extra pair
  // of braces around it makes the component list. Dropping a pair changes the shape without a
  // compile error.
  nlohmann::json content =
      PanelNode("Content", "content", nlohmann::json::array(),
                {PanelNode("Bg", "bg", {{{"type", "Engine.UI.Image"}, {"fields", {{"nativeSize", {1366, 768}}}}}}),
                 PanelNode("Slider", "slider", {{{"type", "Engine.UI.Slider"}}}),
                 PanelNode("Text", "text", {{{"type", "Engine.TextMesh.MeshText"}}}),
                 PanelNode("Feedback", "fb", nlohmann::json::array())});
  // Index 0 is the RectTransform added by PanelNode. The size differs in aspect from the 1366x768
  // background, so the cover test has something to scale.
  content["components"][0]["fields"] = {{"sizeDelta", {2000, 900}}};
  nlohmann::json root =
      PanelNode("UILoading", "root", {{{"type", "Kestrin.Runtime.UILoadingBehaviour"}, {"fields", fields}}},
                {content, PanelNode("Transition", "transition", nlohmann::json::array(),
                                    {PanelNode("Image", "timage", {{{"type", "Engine.UI.Image"}}})})});
  // No field refers to the root, so its id is dropped; the other templates do the same.
  root.erase("id");
  return nlohmann::json{{"template", root}}.dump();
}

inline std::string FeedBack() {
  // The child's name "Uid" matters as well as its id, since a panel test finds the label by that
  // name.
  nlohmann::json root = PanelNode("UILoadingFeedBackTips", "root",
                                  {{{"type", "Kestrin.Runtime.UILoadingFeedBackTips"},
                                    {"fields", {{"vertionTxt", PanelRef("version")}, {"UidTxt", PanelRef("uid")}}}}},
                                  {PanelNode("Version", "version", {{{"type", "Engine.UI.Text"}}}),
                                   PanelNode("Uid", "uid", {{{"type", "Engine.UI.Text"}}})});
  root.erase("id");
  return nlohmann::json{{"template", root}}.dump();
}

// Both buttons are in the template. Whether cancel is shown is decided at run time, by
// SetHotfixInfos in the panel tests.
inline std::string Hotfix() {
  nlohmann::json root =
      PanelNode("UIHotfix", "root",
                {{{"type", "Kestrin.Runtime.UIHotfixBehaviour"},
                  {"fields", {{"m_CancelButton", PanelRef("cancel")}, {"m_RetryButton", PanelRef("retry")}}}}},
                {PanelNode("Cancel", "cancel", {{{"type", "Engine.UI.Image"}}, {{"type", "Engine.UI.Button"}}}),
                 PanelNode("Retry", "retry", {{{"type", "Engine.UI.Image"}}, {{"type", "Engine.UI.Button"}}})});
  root.erase("id");
  return nlohmann::json{{"template", root}}.dump();
}

// Shaped like Hotfix(), with a start button in the place of retry.
inline std::string AppDownload() {
  nlohmann::json root =
      PanelNode("UIAppDownload", "root",
                {{{"type", "Kestrin.Runtime.UIAppDownloadBehaviour"},
                  {"fields", {{"m_StartButton", PanelRef("start")}, {"m_CancelButton", PanelRef("cancel")}}}}},
                {PanelNode("Start", "start", {{{"type", "Engine.UI.Image"}}, {{"type", "Engine.UI.Button"}}}),
                 PanelNode("Cancel", "cancel", {{{"type", "Engine.UI.Image"}}, {{"type", "Engine.UI.Button"}}})});
  root.erase("id");
  return nlohmann::json{{"template", root}}.dump();
}

inline std::string Toast() {
  nlohmann::json root =
      PanelNode("UIFloatWords", "root",
                {{{"type", "Kestrin.Runtime.UIFloatWordsBehaviour"}, {"fields", {{"m_WordsText", PanelRef("words")}}}}},
                {PanelNode("Words", "words", {{{"type", "Engine.UI.Text"}}})});
  root.erase("id");
  return nlohmann::json{{"template", root}}.dump();
}

}  // namespace kestrin::testing
