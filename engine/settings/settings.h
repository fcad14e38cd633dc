#pragma once
// The settings store: the program's only persistent storage. It holds named sections of
// typed values; each section is kept whole in one .set file in the user's data folder.
// Section "default" holds the player profiles and the options; every profile has a
// section of its own, named after the player, that holds the player's saved game.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/binary/binary.h"

// Why a save failed, as the player is told it.
enum class ESaveFailure {
  None,
  DiskFull,      // no space or no inodes left, or the quota spent
  NotPermitted,  // a read-only disk or folder, or no permission
  NotAFile,      // something that is no regular file (a folder, a device) in the file's place, or
                 // a file that could not be read and is therefore never saved over
  Other,
  // Not a failed save but a saved file read back with damage: what it still held was
  // kept and a copy of it put aside; the player is told as of a failed save, once.
  ReadDamaged,
};

class TSettings {
 public:
  struct TSection {
    std::string name;
    // Only a loaded section is ever written, so a section that was never read (or whose
    // file could not be read) cannot overwrite its file.
    bool loaded = false;
    // False after a load that met damage; a copy of the damaged file was kept aside.
    bool readWhole = true;
    // Its file exists but could not be read (or, read with damage, could not be copied
    // aside): the section is not loaded, so every save of it this run fails.
    bool fileRefused = false;
    std::map<std::string, int32_t> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    std::map<std::string, std::unique_ptr<SBinary>> binaries;
    // The entries of the key lists of the per-profile values, by list key, so that
    // listing a key does not scan the list; dropped whenever the list's text is set.
    std::map<std::string, std::unordered_set<std::string>> listedKeys;
    // Listed keys, by list key, whose backups the game save leaves as they are: their
    // values were read from a file whose damage could not be placed (any of them may be
    // damaged), or were lost with a damaged record that had no backup. Kept until a save
    // has written the section whole, or until the game sets the key to another value;
    // Clear leaves them.
    std::map<std::string, std::unordered_set<std::string>> keptBackups;
    // What the file would take after the next game save (UserFileBytesWith), kept up to
    // date by the per-profile setters; any other change leaves it to be counted again.
    static constexpr size_t kUncounted = SIZE_MAX;
    mutable size_t userFileBytes = kUncounted;
    // What live stores hold beyond what the file has of them, by the key the game save
    // writes them under (a room's entities and views under "<room>_save"), each byte
    // counted with its backup's; the next store of that key settles its share.
    std::map<std::string, int64_t> unsavedBytes;
    // Their sum; a handful of keys, so counted at each use rather than kept beside them.
    int64_t UnsavedTotal() const;
    // Empties the four maps of values and the list index.
    void Clear();
  };

  // Start-up: reads "0.set", creates the listed profiles (unread) and chooses the
  // profile of the previous run.
  TSettings();
  ~TSettings();
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  // Typed values by key in a section; getters give the default when the key is absent.
  int GetInt(const std::string& key, int def, const std::string& section) const;
  float GetFloat(const std::string& key, float def, const std::string& section) const;
  std::string GetString(const std::string& key, const std::string& def, const std::string& section) const;
  // The stored block itself, or null.
  SBinary* GetBinary(const std::string& key, const std::string& section) const;
  // A copy of the stored block's bytes; empty when the key is absent.
  std::vector<uint8_t> GetBinaryCopy(const std::string& key, const std::string& section) const;
  void SetInt(const std::string& key, int value, const std::string& section);
  void SetFloat(const std::string& key, float value, const std::string& section);
  void SetString(const std::string& key, const std::string& value, const std::string& section);
  void SetBinary(const std::string& key, std::unique_ptr<SBinary> value, const std::string& section);
  void SetBinaryCopy(const std::string& key, const void* bytes, uint32_t size, const std::string& section);

  bool IsNewSection(const std::string& name) const;
  // Replaces the section's values with its file's and marks it loaded. A missing file
  // gives an empty section; a file that exists but cannot be read leaves the section as
  // it was and not loaded, so nothing is saved over it. A file that reads only in part
  // is first copied aside (next to it, named "<file>.damaged-<UTC time>", once for the
  // same damaged bytes); when that copy cannot be made the section stays not loaded.
  void LoadSection(const std::string& section);
  // Writes the whole section to its file (atomically) when it exists and is loaded. A
  // write that fails is noted as a save failure, and so is a section left unloaded
  // because its file could not be read (when the load refuses it, and at every save).
  void SaveSection(const std::string& section);
  // The kind of a failed save the player has not been told of yet, or None. Each kind
  // is answered once a run: a disk that stays full brings one message, not one a save.
  ESaveFailure TakeUnreportedSaveFailure();
  void Save();
  void LoadCurrentSections();
  void SaveDefault();
  // The section's file, or empty when its "_path" value is not a plain number.
  std::string SectionFileName(const std::string& section) const;

  // Profiles. An empty name, "default", a name holding ';' and a name already in use
  // are refused with a logged error (false).
  bool AddUser(const std::string& name);
  void SetCurrentUser(const std::string& name);
  std::string GetCurrentUser() const { return mCurrentUser; }
  // Renaming to the profile's own name keeps it; other names follow AddUser's rules.
  bool RenameUser(const std::string& oldName, const std::string& newName);
  // Deletes the profile and its file and saves the list; "default" is refused (logged).
  void DeleteUser(const std::string& name);

  // Options of the current profile ("default" while none is chosen).
  float GetMusicLevel() const;
  void SetMusicLevel(float level);
  float GetSfxLevel() const;
  void SetSfxLevel(float level);
  bool GetMute() const;
  void SetMute(bool mute);
  bool IsFullscreen() const;
  // Switches the display mode through the render device's reset, which stores the new
  // "fullscreen" value; nothing happens when the mode is already the wanted one.
  void SetFullscreen(bool wanted);

  // Values of the current profile's saved game. The setters list their key, so that the
  // game save backs it up and a load after a crash restores it.
  std::string GetUserString(const std::string& key, const std::string& def) const;
  int GetUserInt(const std::string& key, int def) const;
  // False (bytes untouched) when the key is absent or its block is empty.
  bool GetUserBinary(const std::string& key, std::vector<uint8_t>& bytes) const;
  // The setters answer false when the value was refused: a key or text holding a NUL, or
  // a value past the file's bound (see StoreUserValue). The refusal is logged, or handed
  // to the caller in refusal when given, for it to log as its own.
  bool SetUserString(const std::string& key, const std::string& value, std::string* refusal = nullptr);
  bool SetUserInt(const std::string& key, int value, std::string* refusal = nullptr);
  bool SetUserBinary(const std::string& key, uint32_t size, const void* bytes, std::string* refusal = nullptr);
  // Copies every listed value of the current profile to key + "_backup", and back.
  void BackupUserValues();
  void RestoreUserValues();
  // True for the keys the store keeps for itself in a profile's section (the key lists,
  // the save flag, backups, the file's own check and owner records) and for keys the
  // lists cannot hold (';'): values the game's content may not set. A key holding a NUL
  // is refused by the setters themselves, with that reason. A script
  // writing "set_check" or "set_owner" would make the file's check records lie.
  static bool IsStoreKeptKey(const std::string& key);
  // The bytes the current profile's values take in its file, each record counted with
  // its overhead (kSetRecordOverhead) and a number as its four bytes.
  size_t UserFileBytes() const;
  // The per-profile setters refuse (logged) the one value that would take the file past
  // kMaxUserFileBytes, so that the file, and every later save of the session, can still
  // be written.
  enum class EUserValue { Int, String, Binary };
  // The bytes the current profile's file would take after the next game save once key
  // (listed, as the per-profile setters list it) holds valueBytes: every record with its
  // overhead, each listed value twice (its backup takes its size).
  size_t UserFileBytesWith(EUserValue kind, const std::string& key, size_t valueBytes) const;
  // A live store that the game save writes into the current profile's file under key
  // (a room's entities and views under "<room>_save") grows by valueBytes (or shrinks,
  // below zero). Growth that would take the file past kMaxUserFileBytes, counted with
  // every value stored and every other live store's growth, is refused: false, with the
  // reason in refusal for the caller to log. The next store of key settles the charge.
  bool ChargeUserFileBytes(const std::string& key, int64_t valueBytes, std::string* refusal);
  // The live store behind key was made again: from the file's value (baseBytes 0) or
  // from elsewhere, holding baseBytes that the file does not have yet.
  void SettleUserFileBytes(const std::string& key, size_t baseBytes);

 private:
  TSection* FindSection(const std::string& name);
  // Stores nothing and answers false (logged) when key may not take valueBytes under
  // kMaxUserFileBytes; else runs store, which sets the value, and lists key under listKey.
  bool StoreUserValue(EUserValue kind, const char* listKey, const std::string& key, size_t valueBytes,
                      std::string* refusal, const std::function<void()>& store);
  // Logs why (or hands it back in refusal, when given) and answers false.
  static bool RefuseUserValue(std::string why, std::string* refusal);
  // Why the file may not take fileBytes (key's store growing), or empty when it may.
  std::string UserFileRefusal(const std::string& key, size_t fileBytes) const;
  // The live stores' growth, but for key's.
  int64_t UnsavedBytesBut(const std::string& key) const;
  static size_t CountUserFileBytes(const TSection& section);
  // The bytes of the stored value, or npos when there is none.
  size_t StoredUserValueBytes(EUserValue kind, const std::string& key) const;
  const TSection* FindSection(const std::string& name) const;
  void RegisterUserKey(const char* listKey, const std::string& key);
  // After a profile's file read with damage: a listed value that was lost with a
  // damaged record takes its backup's value again, so the next save keeps the backup.
  void RestoreLostUserValues(TSection& section);
  // After a profile's file read with damage that could not be placed: every key its
  // lists name keeps its backup as it was at the game saves of this run.
  void KeepBackupsOfListedValues(TSection& section);
  bool IsBackupKept(const char* listKey, const std::string& key) const;
  // The game set the listed key to a new value: its next backup takes it.
  void ReleaseKeptBackup(const char* listKey, const std::string& key);
  // Why name cannot be given to a new profile, or null when it can.
  const char* ProfileNameRefusal(const std::string& name) const;
  // Keeps a copy of a file that did not read whole (true); without one the section is not
  // saved.
  bool KeepDamagedFile(TSection& section, const std::string& file, const std::string& bytes);
  // After "0.set" is read (or found missing): the profile list made whole again from
  // what survived in it and from the profiles' own files; every listed profile gets a
  // section and a file number.
  void MendProfileList();
  // Lists again every profile whose file number survived a damaged "0.set".
  void RelistProfilesWithFiles();
  // Lists every numbered file that no listed profile names under the profile its
  // "set_owner" record names (or under "profile N" when it names none), so a lost or
  // damaged list never hides a saved game. With readEveryFile, a profile whose listed
  // number leads to another profile's file (or none) gets the number of its own file.
  void RelistProfilesFromFiles(bool readEveryFile);
  // Unlists every profile of a damaged list that has no file number, or whose file
  // names another profile as its owner: a damaged name lists no made-up profile.
  void UnlistProfilesWithoutOwnFile();
  // Gives a listed profile without a file number (its number was lost with no file
  // naming it) a new number, so that its game is saved in a file of its own.
  void NumberProfilesWithoutFile();
  // A profile's keys in section "default" back to a new profile's: no file number, no
  // game mode, full music and effects, not muted.
  void ResetProfileKeys(const std::string& name);
  // Stores the next free file number as name + "_path".
  void AssignFileNumber(const std::string& name);

  void NoteSaveFailure(ESaveFailure failure);

  std::map<std::string, std::unique_ptr<TSection>> mSections;
  std::string mCurrentUser = "default";
  std::vector<ESaveFailure> mSaveFailuresToTell;
  std::vector<ESaveFailure> mSaveFailuresSeen;
};

// What one record costs in a .set file besides its key and value: the tag, the key's and
// the value's lengths, and its entries in the check record and in its copy at the start.
constexpr size_t kSetRecordOverhead = 25;

// Marks the current profile's game as in play ("save" = "no") or properly saved.
void MarkSavePending(TSettings& settings);
void MarkSaveSuccess(TSettings& settings);

// True for a key or text value the store writes and reads back as it stands: one with no
// NUL byte (a text read from a file ends at its first NUL).
bool IsStorableText(const std::string& text);
// Why key or text (of a value for section) is not storable, or empty when it is.
std::string NulRefusal(const std::string& key, const std::string& text, const std::string& section);
// Logs the refusal and answers true when key or text (of a value for section) is not
// storable.
bool IsRefusedForNul(const std::string& key, const std::string& text, const std::string& section);

// The folder of the .set files (see AppDataFolder).
std::string GetUserDataFolder();

// True for the number that names a profile's file: one or more digits and nothing else.
bool IsPlainNumber(const std::string& text);
// A plain number of 1 to 999999999: "0" names the profile list's own file.
bool IsProfileFileNumber(const std::string& text);
