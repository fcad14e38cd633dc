#pragma once
// The application record: the config map, the localisation table and the name of the
// main window's class. One exists from InitEngine until the message loop ends.

#include <map>
#include <memory>
#include <string>

class TStringTable;

class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Inserts the pair, or replaces the value of an existing key.
  void SetConfig(const std::string& key, const std::string& value);
  // The value, or "" when the key is absent.
  std::string GetConfig(const std::string& key) const;

  TStringTable* GetStringTable() const { return stringTable_.get(); }
  void SetStringTable(std::unique_ptr<TStringTable> table);

  static constexpr const char* kWindowClassName = "DX_Ostrel";

 private:
  std::map<std::string, std::string> config_;
  std::unique_ptr<TStringTable> stringTable_;
};

TApplication* GetApplication();
void SetApplication(TApplication* application);

// The text of a localisation id (the id itself when the table lacks it or there is no
// table yet).
std::string Localize(const std::string& id);
