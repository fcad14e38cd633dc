#pragma once
// KV_ADDRESS_SANITIZER is defined in builds with AddressSanitizer (and its leak checker),
// whichever compiler made them: GCC names that in __SANITIZE_ADDRESS__, clang only
// answers __has_feature(address_sanitizer).

#if defined(__SANITIZE_ADDRESS__)
#define KV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_ADDRESS_SANITIZER 1
#endif
#endif
