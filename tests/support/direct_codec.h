#pragma once
// gzip, AES-CBC and Base64 made with zlib and OpenSSL directly, so that tests and peers
// check the framework's codec against an implementation that shares nothing with it.
// Failures throw std::runtime_error.

#include <string>
#include <string_view>

namespace kestrin::testing {

std::string GzipDirect(std::string_view data);
std::string GunzipDirect(std::string_view data);
// AES-CBC with PKCS#7 padding; the key's length picks AES-128, -192 or -256.
std::string AesEncryptDirect(std::string_view plain, std::string_view key, std::string_view iv);
std::string AesDecryptDirect(std::string_view cipher, std::string_view key, std::string_view iv);
std::string Base64EncodeDirect(std::string_view bytes);
std::string Base64DecodeDirect(std::string_view text);

}  // namespace kestrin::testing
