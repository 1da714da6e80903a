#include "runtime/resources/network/doh/dns_answer.h"

namespace kestrin::runtime {

std::string ToString(ResourceRecordType type) {
  using T = ResourceRecordType;
  switch (type) {
    case T::A:
      return "A";
    case T::NS:
      return "NS";
    case T::CNAME:
      return "CNAME";
    case T::SOA:
      return "SOA";
    case T::WKS:
      return "WKS";
    case T::PTR:
      return "PTR";
    case T::HINFO:
      return "HINFO";
    case T::MX:
      return "MX";
    case T::TXT:
      return "TXT";
    case T::RP:
      return "RP";
    case T::AFSDB:
      return "AFSDB";
    case T::X25:
      return "X25";
    case T::ISDN:
      return "ISDN";
    case T::RT:
      return "RT";
    case T::SIG:
      return "SIG";
    case T::KEY:
      return "KEY";
    case T::AAAA:
      return "AAAA";
    case T::LOC:
      return "LOC";
    case T::NXT:
      return "NXT";
    case T::SRV:
      return "SRV";
    case T::NAPTR:
      return "NAPTR";
    case T::A6:
      return "A6";
    case T::DNAME:
      return "DNAME";
    case T::DS:
      return "DS";
    case T::RRSIG:
      return "RRSIG";
    case T::NSEC:
      return "NSEC";
    case T::DNSKEY:
      return "DNSKEY";
    case T::SPF:
      return "SPF";
    case T::EUI48:
      return "EUI48";
    case T::EUI64:
      return "EUI64";
    case T::ALL:
      return "ALL";
    case T::URI:
      return "URI";
  }
  return std::to_string(static_cast<uint16_t>(type));
}

bool IsIpType(ResourceRecordType type) { return type == ResourceRecordType::A || type == ResourceRecordType::AAAA; }

std::string DNSAnswer::ToString() const {
  return "name:" + Name + ",type:" + runtime::ToString(RecordType) + ",ttl:" + std::to_string(TTL) + ",data:" + Data;
}

}  // namespace kestrin::runtime
