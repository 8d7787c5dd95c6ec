#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exchange/file_exchange.h"
#include "platform/storage/file_io.h"

namespace sky {

// The file exchange of a desktop, which has no file dialog to offer: files go into one folder the
// player can find (an existing file of the same name is kept: the new one is "NAME (2).json"), and a
// pick takes the newest file there whose name has the given start and end (by name: the date in it,
// then the number after it).
class FolderFileExchange : public FileExchange {
 public:
  using Environment = std::function<std::optional<std::string>(std::string_view name)>;

  FolderFileExchange(std::filesystem::path folder, FileIo io, std::string pickPrefix, std::string pickSuffix);

  // $SKYLIFT_EXPORT_DIR when set; else the Downloads folder in the home folder when there is one; else
  // the home folder; else `fallback`.
  static std::filesystem::path ChooseFolder(const Environment& environment,
                                            const std::filesystem::path& fallback, FileSystem& fileSystem);

  void Offer(const std::string& name, std::string text, OfferDone done) override;
  void Pick(PickDone done) override;
  void Poll() override;

  const std::filesystem::path& folder() const { return folder_; }
  // The names a pick may take, newest first.
  std::vector<std::string> Candidates() const;

 private:
  std::string FreeName(const std::string& name) const;

  std::filesystem::path folder_;
  FileIo io_;
  std::string prefix_;
  std::string suffix_;
  std::vector<std::function<void()>> answers_;
};

}  // namespace sky
