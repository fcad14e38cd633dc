#pragma once
// The link behind the main menu's logo: the file "website.url" of the working folder
// names the game's web site; only its host is opened, as a plain "http://" address: the
// file's raw text handed to the system's opener could name any file or program to start.

#include <string>

// At most this many bytes of the file are read, the size of the address buffer the link
// was always read into; a longer file opens nothing rather than a cut-off address.
inline constexpr size_t kMaxWebsiteFileBytes = 1023;

// "http://" + the host of the text: what follows its first "http://" up to the next '/'
// (or the end). Empty when the text holds no "http://", or the host is empty or holds
// anything but letters, digits, dots and hyphens.
std::string WebsiteAddress(const std::string& text);
// The address of the file (see WebsiteAddress); empty when the file is missing,
// unreadable or longer than kMaxWebsiteFileBytes (logged).
std::string ReadWebsiteAddress(const std::string& path);
// Opens the address of "website.url" through the system's opener; false when there is
// nothing safe to open.
bool OpenWebsiteLink(const std::string& path = "website.url");
