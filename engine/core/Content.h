#pragma once
// The content pack: scene, template and resource files found by name under
// one or more folders (the pack's sources first, then what the build generated).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Content {
 public:
  Content() = default;
  explicit Content(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

  void setRoots(std::vector<std::filesystem::path> roots) { roots_ = std::move(roots); }
  void addRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // The first existing file for a content-relative path; nullopt when none.
  // Paths that climb out of the pack ("..") or are absolute are refused.
  std::optional<std::filesystem::path> resolve(std::string_view relative) const;
  std::optional<std::string> readText(std::string_view relative) const;
  bool exists(std::string_view relative) const { return resolve(relative).has_value(); }
  // Content-relative paths of the files in a folder of the pack (all roots), sorted.
  std::vector<std::string> list(std::string_view folder, std::string_view extension = {}) const;

  // The folders used when none is given: the source pack and the generated pack of this build.
  static std::vector<std::filesystem::path> defaultRoots();

 private:
  std::vector<std::filesystem::path> roots_;
};

}  // namespace engine
