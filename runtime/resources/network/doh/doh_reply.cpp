#include "runtime/resources/network/doh/doh_reply.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace kestrin::runtime {
namespace {

using nlohmann::json;

// A JSON integer, or a decimal text of one, within [low, high].
std::optional<int64_t> ReadInteger(const json& value, int64_t low, int64_t high) {
  int64_t number = 0;
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(high)) return std::nullopt;
    number = value.get<int64_t>();
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (number < low || number > high) return std::nullopt;
  return number;
}

std::optional<int32_t> ReadInt32(const json& value) {
  auto number = ReadInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (!number) return std::nullopt;
  return static_cast<int32_t>(*number);
}

bool IsAddressOf(int family, const std::string& text) {
  unsigned char buffer[16];
  return text.find('\0') == std::string::npos && inet_pton(family, text.c_str(), buffer) == 1;
}

// One element of "Answer"; empty text when it was read into `answer`.
std::string ReadAnswer(const json& element, DNSAnswer& answer) {
  if (!element.is_object()) return "An answer is not a JSON object.";
  auto name = element.find("name");
  auto data = element.find("data");
  auto type = element.find("type");
  auto ttl = element.find("TTL");
  if (name == element.end() || !name->is_string()) return "An answer has no text \"name\".";
  if (data == element.end() || !data->is_string()) return "An answer has no text \"data\".";
  std::optional<int64_t> typeNumber = type == element.end() ? std::nullopt : ReadInteger(*type, 0, 0xFFFF);
  if (!typeNumber) return "An answer's \"type\" is not a record type number.";
  std::optional<int32_t> ttlNumber = ttl == element.end() ? std::nullopt : ReadInt32(*ttl);
  if (!ttlNumber) return "An answer's \"TTL\" is not a 32-bit integer.";
  answer.Name = name->get<std::string>();
  answer.Data = data->get<std::string>();
  answer.RecordType = static_cast<ResourceRecordType>(*typeNumber);
  answer.TTL = *ttlNumber;
  if (answer.RecordType == ResourceRecordType::A && !IsAddressOf(AF_INET, answer.Data))
    return "An A answer's data is not an IPv4 address.";
  if (answer.RecordType == ResourceRecordType::AAAA && !IsAddressOf(AF_INET6, answer.Data))
    return "An AAAA answer's data is not an IPv6 address.";
  return {};
}

}  // namespace

DohReply ParseDohReply(std::string_view body) {
  DohReply reply;
  json document = json::parse(body, nullptr, false);
  if (document.is_discarded()) return {"The reply is not JSON.", {}};
  if (!document.is_object()) return {"The reply is not a JSON object.", {}};
  std::string comment;
  if (auto it = document.find("Comment"); it != document.end())
    comment = it->is_string() ? it->get<std::string>() : it->dump();
  auto status = document.find("Status");
  std::optional<int32_t> code = status == document.end() ? std::nullopt : ReadInt32(*status);
  if (!code) return {"The reply's \"Status\" is not a 32-bit integer.", {}};
  if (*code != 0) return {"DNS RCode Error code:" + std::to_string(*code) + ", comment:" + comment, {}};
  auto answers = document.find("Answer");
  if (answers == document.end()) return {"The reply has no \"Answer\".", {}};
  if (answers->is_null()) return reply;
  if (!answers->is_array()) return {"The reply's \"Answer\" is not an array.", {}};
  reply.answers.reserve(answers->size());
  for (const json& element : *answers) {
    DNSAnswer answer;
    if (std::string error = ReadAnswer(element, answer); !error.empty()) return {std::move(error), {}};
    reply.answers.push_back(std::move(answer));
  }
  return reply;
}

}  // namespace kestrin::runtime
