#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tarvio::test_panel {

// Player API answers saved from a real panel: DIR/get_<action>.json per action ("get_live_streams"
// is DIR/get_live_streams.json). A list action asked with category_id answers the items of that
// category cut from the saved whole list and numbered within it, as panels number a category's
// own list. Thread-safe; files are read once, when first asked for.
class SavedAnswers {
 public:
  explicit SavedAnswers(std::string directory);

  // None when no file is saved for the action.
  std::optional<std::string> answer(const std::string& action,
                                    const std::optional<std::string>& categoryId);

 private:
  std::optional<std::string> whole(const std::string& action);

  std::string m_directory;
  std::mutex m_mutex;
  std::map<std::string, std::optional<std::string>> m_files;
};

}  // namespace tarvio::test_panel
