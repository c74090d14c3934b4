#pragma once
#include <optional>

#include "platform/file_system.h"
#include "platform/json.h"

namespace shell {

// Reads and writes the user-data record: "userData.json" among the documents, with the packaged
// "data/userData.json" as the template for a user who has none yet. Holds no data; instances share
// the file.
class Serialization {
 public:
  // Over the running host's files.
  Serialization();
  explicit Serialization(pf::FileSystem& files) : files_(&files) {}

  // The record, or nothing when neither file gave one. A record without "dataVersion" comes back
  // upgraded and already written. A stored file that does not hold a JSON object (or nests deeper than
  // pf::kJsonDepthLimit) is kept aside under a new name and the template read in its place. A stored
  // file that is there but cannot be read gives the template too, and is left alone for as long as
  // the file system lasts: no save of any instance replaces it.
  std::optional<pf::Json> loadUserData();
  // Replaces the stored file with the whole record and says whether it did; without a record, or over
  // a stored file that could not be read, it does nothing. A failed write leaves the old file whole.
  bool saveUserData(const pf::Json* record);
  void remove();

  static constexpr const char* kFileName = "userData.json";
  static constexpr const char* kTemplateName = "data/userData.json";

 private:
  std::optional<pf::Json> decodeRecord(const std::string& text, const std::string& path);
  void keepAside();
  void upgrade(pf::Json& record);
  std::string fullPath(pf::Folder folder, const std::string& name) const;

  pf::FileSystem* files_;
};

}  // namespace shell
