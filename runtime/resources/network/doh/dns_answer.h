#pragma once
// One answer record of a DNS-over-HTTPS reply, and the record types by their IANA numbers.

#include <cstdint>
#include <string>

namespace kestrin::runtime {

enum class ResourceRecordType : uint16_t {
  A = 1,
  NS = 2,
  CNAME = 5,
  SOA = 6,
  WKS = 11,
  PTR = 12,
  HINFO = 13,
  MX = 15,
  TXT = 16,
  RP = 17,
  AFSDB = 18,
  X25 = 19,
  ISDN = 20,
  RT = 21,
  SIG = 24,
  KEY = 25,
  AAAA = 28,
  LOC = 29,
  NXT = 30,
  SRV = 33,
  NAPTR = 35,
  A6 = 38,
  DNAME = 39,
  DS = 43,
  RRSIG = 46,
  NSEC = 47,
  DNSKEY = 48,
  SPF = 99,
  EUI48 = 108,
  EUI64 = 109,
  ALL = 255,
  URI = 256,
};

// The mnemonic of `type`, or its number as text when it has none.
std::string ToString(ResourceRecordType type);
// True for A and AAAA, the records that carry an address.
bool IsIpType(ResourceRecordType type);

struct DNSAnswer {
  std::string Name;  // the owner name as the resolver returned it
  ResourceRecordType RecordType = ResourceRecordType::A;
  int32_t TTL = 0;   // seconds; kept, never used for expiry
  std::string Data;  // for A and AAAA the address text

  // "name:{0},type:{1},ttl:{2},data:{3}", the type by its mnemonic.
  std::string ToString() const;
  friend bool operator==(const DNSAnswer&, const DNSAnswer&) = default;
};

}  // namespace kestrin::runtime
