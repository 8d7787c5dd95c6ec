/*
 * Turns operation tags into short words, sorts them by whether they can change stored data, and
 * hands out one disk-backed instance shared by the whole process.
 */
#include "platform/storage/file_system.h"

#include "platform/storage/disk_file_system.h"

namespace sky {

const char* FileOperationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::CreateNew:
      return "create";
    case FileOperation::Write:
      return "write";
    case FileOperation::Flush:
      return "flush";
    case FileOperation::Close:
      return "close";
    case FileOperation::OpenForRead:
      return "open";
    case FileOperation::Read:
      return "read";
    case FileOperation::Rename:
      return "rename";
    case FileOperation::FlushFolder:
      return "flush folder";
    case FileOperation::CreateFolders:
      return "create folder";
    case FileOperation::Remove:
      return "remove";
    case FileOperation::List:
      return "list";
    case FileOperation::Status:
      return "status";
    case FileOperation::EntryExists:
      return "exists";
    case FileOperation::LockFolder:
      return "lock";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

bool ChangesDisk(FileOperation operation) {
  switch (operation) {
    case FileOperation::CreateNew:
    case FileOperation::Write:
    case FileOperation::Flush:
    case FileOperation::Close:
    case FileOperation::Rename:
    case FileOperation::FlushFolder:
    case FileOperation::CreateFolders:
    case FileOperation::Remove:
      return true;
    // A new operation lands here and counts as only looking, so one that changes the disk must be
    // added above.
    default:
      return false;
  }
}

FileSystem& FileSystem::Disk() {
  // Built on the first call; C++ makes that initialisation happen once even when several threads
  // arrive together.
  static DiskFileSystem disk;
  return disk;
}

}  // namespace sky
