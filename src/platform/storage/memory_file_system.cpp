/*
 * Keeps a tree of nodes in which every folder has two entry maps, the current one and the one its
 * last flush recorded, and every file has its bytes plus a flushed length. Operations resolve a
 * path from the root, change the current side only, and leave it to the two flush calls to move
 * the durable side forward. Crash merges the two sides into one. A single mutex guards the tree,
 * the open handles and the locks; the private lookup helpers expect it to be held already.
 */
#include "platform/storage/memory_file_system.h"

#include <algorithm>
#include <functional>
#include <random>

namespace sky {
namespace {

std::error_code Error(std::errc code) {
  return std::make_error_code(code);
}

// The names of a path from the root; "." and ".." are taken lexically.
std::vector<std::string> Parts(const std::filesystem::path& path) {
  // "/a/./b/../c/" gives a, c: a trailing slash yields an empty name, which is skipped, and a ".."
  // with nothing before it stays at the root.
  std::vector<std::string> parts;
  for (const auto& part : path.lexically_normal()) {
    const std::string name = part.string();
    if (name.empty() || name == "/" || name == ".") continue;
    if (name == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(name);
  }
  return parts;
}

}  // namespace

// Shared ownership matters here: one node can be named by a current map, a durable map and an open
// handle at once, so a removed file lives on while its folder's durable map still names it.
struct MemoryFileSystem::Node {
  bool folder = false;
  // A file: its bytes, and how many of them the last flush made durable.
  std::string data;
  // Never more than data.size(), since writes only append and Crash sets both to the same length.
  size_t flushed = 0;
  // A folder: its entries now, and as its last flush left them.
  std::map<std::string, NodePtr> entries;
  std::map<std::string, NodePtr> durable;
};

// Holding the node keeps its address from being reused while locked_ contains it. The file system
// must outlive the lock, which refers back to it.
class MemoryFileSystem::Lock : public FolderLock {
 public:
  Lock(MemoryFileSystem& owner, NodePtr folder) : owner_(owner), folder_(std::move(folder)) {}
  ~Lock() override { owner_.Unlock(folder_.get()); }

  bool Holds(const std::filesystem::path& folder) const override {
    std::lock_guard guard(owner_.mutex_);
    // Compares nodes, not names: a folder removed and created again under the same path is a new
    // node, so the answer becomes false.
    return owner_.Find(folder) == folder_;
  }

 private:
  MemoryFileSystem& owner_;
  NodePtr folder_;
};

MemoryFileSystem::MemoryFileSystem() : root_(std::make_shared<Node>()) {
  root_->folder = true;
}

MemoryFileSystem::~MemoryFileSystem() = default;

// The last name is not looked up, so it may be absent. The raw pointer is good only while the
// mutex is held, as another call could remove the folder.
MemoryFileSystem::Node* MemoryFileSystem::ParentOf(const std::filesystem::path& path, std::string* name,
                                                   std::error_code* error) const {
  std::vector<std::string> parts = Parts(path);
  // The root has no parent and no name, so it cannot be created, renamed or removed.
  if (parts.empty()) {
    *error = Error(std::errc::invalid_argument);
    return nullptr;
  }
  *name = parts.back();
  parts.pop_back();
  Node* folder = root_.get();
  for (const std::string& part : parts) {
    auto it = folder->entries.find(part);
    if (it == folder->entries.end()) {
      *error = Error(std::errc::no_such_file_or_directory);
      return nullptr;
    }
    if (!it->second->folder) {
      *error = Error(std::errc::not_a_directory);
      return nullptr;
    }
    folder = it->second.get();
  }
  return folder;
}

// An empty path or "/" gives the root. A path that runs through a file gives null, the same as a
// missing one.
MemoryFileSystem::NodePtr MemoryFileSystem::Find(const std::filesystem::path& path) const {
  NodePtr node = root_;
  for (const std::string& part : Parts(path)) {
    if (!node->folder) return nullptr;
    auto it = node->entries.find(part);
    if (it == node->entries.end()) return nullptr;
    node = it->second;
  }
  return node;
}

MemoryFileSystem::OpenFile* MemoryFileSystem::Opened(Handle handle) {
  auto it = open_.find(handle);
  return it == open_.end() ? nullptr : &it->second;
}

std::error_code MemoryFileSystem::CreateNew(const std::filesystem::path& path, Handle* handle) {
  std::lock_guard lock(mutex_);
  std::string name;
  std::error_code error;
  Node* folder = ParentOf(path, &name, &error);
  if (!folder) return error;
  if (folder->entries.count(name) > 0) return Error(std::errc::file_exists);
  auto file = std::make_shared<Node>();
  // Only the current map learns of the file. Until FlushFolder, a crash with seed 0 loses it even
  // when its bytes were flushed.
  folder->entries[name] = file;
  *handle = nextHandle_++;
  open_[*handle] = OpenFile{file, 0, true};
  return {};
}

std::error_code MemoryFileSystem::Write(Handle handle, std::string_view bytes) {
  std::lock_guard lock(mutex_);
  OpenFile* file = Opened(handle);
  if (!file || !file->writing) return Error(std::errc::bad_file_descriptor);
  file->node->data.append(bytes);
  return {};
}

std::error_code MemoryFileSystem::Flush(Handle handle) {
  std::lock_guard lock(mutex_);
  OpenFile* file = Opened(handle);
  if (!file) return Error(std::errc::bad_file_descriptor);
  // Covers the bytes but not the file's name, which belongs to the folder's own flush.
  file->node->flushed = file->node->data.size();
  return {};
}

std::error_code MemoryFileSystem::Close(Handle handle) {
  std::lock_guard lock(mutex_);
  // Closing flushes nothing: unflushed bytes stay at risk in a crash.
  if (open_.erase(handle) == 0) return Error(std::errc::bad_file_descriptor);
  return {};
}

// A folder opens successfully too, with its kind in `status`; it is Read that refuses it.
std::error_code MemoryFileSystem::OpenForRead(const std::filesystem::path& path, Handle* handle,
                                              FileStatus* status) {
  std::lock_guard lock(mutex_);
  NodePtr node = Find(path);
  if (!node) return Error(std::errc::no_such_file_or_directory);
  *status = node->folder ? FileStatus{FileKind::Folder, 0} : FileStatus{FileKind::Regular, node->data.size()};
  *handle = nextHandle_++;
  open_[*handle] = OpenFile{node, 0, false};
  return {};
}

std::error_code MemoryFileSystem::Read(Handle handle, char* buffer, size_t size, size_t* got) {
  std::lock_guard lock(mutex_);
  OpenFile* file = Opened(handle);
  if (!file || file->writing) return Error(std::errc::bad_file_descriptor);
  if (file->node->folder) return Error(std::errc::is_a_directory);
  const std::string& data = file->node->data;
  // With 10 bytes, position 8 and size 4 this gives 2, and the next call gives 0. Testing the
  // position first keeps the unsigned subtraction from wrapping.
  const size_t count = file->position >= data.size() ? 0 : std::min(size, data.size() - file->position);
  std::copy_n(data.data() + file->position, count, buffer);
  file->position += count;
  *got = count;
  return {};
}

std::error_code MemoryFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::lock_guard lock(mutex_);
  std::string fromName, toName;
  std::error_code error;
  Node* fromFolder = ParentOf(from, &fromName, &error);
  if (!fromFolder) return error;
  Node* toFolder = ParentOf(to, &toName, &error);
  if (!toFolder) return error;
  auto it = fromFolder->entries.find(fromName);
  if (it == fromFolder->entries.end()) return Error(std::errc::no_such_file_or_directory);
  NodePtr moving = it->second;
  auto target = toFolder->entries.find(toName);
  // A target that is the same node skips these checks, so renaming something to its own name
  // succeeds.
  if (target != toFolder->entries.end() && target->second != moving) {
    if (target->second->folder && !moving->folder) return Error(std::errc::is_a_directory);
    if (!target->second->folder && moving->folder) return Error(std::errc::not_a_directory);
    if (target->second->folder && !target->second->entries.empty())
      return Error(std::errc::directory_not_empty);
  }
  // Erasing comes first because both names may be the same entry; the other order would delete
  // what was just put there. `moving` keeps the node alive in between.
  fromFolder->entries.erase(fromName);
  toFolder->entries[toName] = moving;
  return {};
}

std::error_code MemoryFileSystem::FlushFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(mutex_);
  NodePtr node = Find(folder);
  if (!node) return Error(std::errc::no_such_file_or_directory);
  if (!node->folder) return Error(std::errc::not_a_directory);
  // Copies the names and node pointers of this folder alone. Subfolders keep their own durable
  // maps, and file bytes still need Flush.
  node->durable = node->entries;
  return {};
}

std::error_code MemoryFileSystem::CreateFolders(const std::filesystem::path& folder) {
  std::lock_guard lock(mutex_);
  Node* node = root_.get();
  for (const std::string& part : Parts(folder)) {
    // The lookup inserts a null entry for a missing name, filled at once below. Once one folder is
    // new, all below it are new as well, so the error for a file in the way comes before anything
    // was created.
    NodePtr& entry = node->entries[part];
    if (!entry) {
      entry = std::make_shared<Node>();
      entry->folder = true;
    } else if (!entry->folder) {
      return Error(std::errc::not_a_directory);
    }
    node = entry.get();
  }
  return {};
}

std::error_code MemoryFileSystem::Remove(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  std::string name;
  std::error_code error;
  Node* folder = ParentOf(path, &name, &error);
  if (!folder) return error;
  auto it = folder->entries.find(name);
  if (it == folder->entries.end()) return Error(std::errc::no_such_file_or_directory);
  if (it->second->folder && !it->second->entries.empty()) return Error(std::errc::directory_not_empty);
  // The durable map still names the node until the folder is flushed, so a crash can bring it
  // back. Open handles go on working.
  folder->entries.erase(it);
  return {};
}

std::error_code MemoryFileSystem::List(const std::filesystem::path& folder, std::vector<std::string>* names) {
  std::lock_guard lock(mutex_);
  NodePtr node = Find(folder);
  if (!node) return Error(std::errc::no_such_file_or_directory);
  if (!node->folder) return Error(std::errc::not_a_directory);
  names->clear();
  for (const auto& entry : node->entries) names->push_back(entry.first);
  return {};
}

std::error_code MemoryFileSystem::Status(const std::filesystem::path& path, FileStatus* status) {
  std::lock_guard lock(mutex_);
  NodePtr node = Find(path);
  // Missing is reported as success, including for a path that runs through a file.
  if (!node) {
    *status = FileStatus{};
  } else {
    *status =
        node->folder ? FileStatus{FileKind::Folder, 0} : FileStatus{FileKind::Regular, node->data.size()};
  }
  return {};
}

bool MemoryFileSystem::EntryExists(const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  return Find(path) != nullptr;
}

std::error_code MemoryFileSystem::LockFolder(const std::filesystem::path& folder,
                                             std::unique_ptr<FolderLock>* lock) {
  std::lock_guard guard(mutex_);
  NodePtr node = Find(folder);
  if (!node) return Error(std::errc::no_such_file_or_directory);
  if (!node->folder) return Error(std::errc::not_a_directory);
  // Keyed by node, so two spellings of one folder's path compete for the same lock.
  if (!locked_.insert(node.get()).second) return Error(std::errc::resource_unavailable_try_again);
  *lock = std::make_unique<Lock>(*this, node);
  return {};
}

void MemoryFileSystem::Unlock(const Node* folder) {
  std::lock_guard lock(mutex_);
  locked_.erase(folder);
}

void MemoryFileSystem::Crash(uint64_t seed) {
  std::lock_guard lock(mutex_);
  // Handles from before the crash now fail as bad descriptors, and since nextHandle_ is not reset
  // they never match a file opened later.
  open_.clear();
  std::mt19937_64 random(seed);
  const bool strict = seed == 0;
  auto keeps = [&] { return !strict && (random() & 1) != 0; };
  std::set<const Node*> visited;
  std::function<void(Node&)> settle = [&](Node& node) {
    // When only half of a rename survives, one node can stand under both names; it is settled
    // once.
    if (!visited.insert(&node).second) return;
    if (!node.folder) {
      size_t length = node.flushed;
      // With 4 bytes flushed out of 10, the draw adds 0 to 6; the +1 lets the whole tail survive.
      if (!strict && node.data.size() > node.flushed)
        length += random() % (node.data.size() - node.flushed + 1);
      node.data.resize(length);
      node.flushed = length;
      return;
    }
    std::set<std::string> names;
    for (const auto& entry : node.entries) names.insert(entry.first);
    for (const auto& entry : node.durable) names.insert(entry.first);
    std::map<std::string, NodePtr> after;
    for (const std::string& name : names) {
      auto now = node.entries.find(name);
      auto before = node.durable.find(name);
      NodePtr current = now == node.entries.end() ? nullptr : now->second;
      NodePtr old = before == node.durable.end() ? nullptr : before->second;
      // Null stands for no entry, so creations, removals and replacements are all one choice
      // between two pointers. If "save" was node A at the flush and is node B now, seed 0 keeps A
      // and another seed picks either. An unchanged entry draws nothing, and names go in sorted
      // order, so a seed repeats its result on an equal tree.
      NodePtr kept = current == old || keeps() ? current : old;
      if (kept) after[name] = kept;
    }
    // What survived is now what the disk holds, so a second crash straight after changes nothing.
    node.entries = after;
    node.durable = after;
    for (const auto& entry : after) settle(*entry.second);
  };
  settle(*root_);
}

// Gives the current bytes, flushed or not.
std::optional<std::string> MemoryFileSystem::Contents(const std::filesystem::path& path) const {
  std::lock_guard lock(mutex_);
  NodePtr node = Find(path);
  if (!node || node->folder) return std::nullopt;
  return node->data;
}

void MemoryFileSystem::Put(const std::filesystem::path& path, std::string_view text) {
  // Called before the mutex is taken, because it locks the same non-recursive mutex itself. If it
  // fails on a file in the way, ParentOf fails below as well and nothing is written.
  CreateFolders(path.parent_path());
  std::lock_guard lock(mutex_);
  std::string name;
  std::error_code error;
  Node* folder = ParentOf(path, &name, &error);
  if (!folder) return;
  // A fresh node replaces the old one, so handles already open on the earlier file keep its bytes.
  auto file = std::make_shared<Node>();
  file->data = std::string(text);
  file->flushed = file->data.size();
  folder->entries[name] = file;
  // The whole path is durable, as if it had been there before the game started.
  Node* node = root_.get();
  // For "data/a.json" the root records "data" and "data" records "a.json"; unflushed neighbours in
  // those folders stay unflushed.
  for (const std::string& part : Parts(path)) {
    node->durable[part] = node->entries[part];
    node = node->entries[part].get();
  }
}

// A missing folder and a file both give an empty set.
std::set<std::string> MemoryFileSystem::Names(const std::filesystem::path& folder) const {
  std::lock_guard lock(mutex_);
  std::set<std::string> names;
  NodePtr node = Find(folder);
  if (node && node->folder)
    for (const auto& entry : node->entries) names.insert(entry.first);
  return names;
}

}  // namespace sky
