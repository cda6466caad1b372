#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::panel {

// Why an XMLTV load failed (transport failures of an address stay HttpError).
enum class XmltvFailure {
  badSource,   // not an http or https address, or a local path that is not a regular file
  readFailed,  // the local file could not be read
  tooLarge,    // more than the compressed or the inflated limit
  badGzip,     // gzip data that does not inflate (damaged or cut short)
  notXml,      // not well-formed XML, or a document that declares entities
  notXmltv,    // well-formed, but its root element is not <tv>
  superseded,  // a newer load started; this one's result was dropped
};

// A failed XMLTV load. The message names what went wrong, never the address or the path.
class XmltvLoadError : public std::runtime_error {
 public:
  XmltvLoadError(XmltvFailure kind, const std::string& message)
      : std::runtime_error(message), m_kind(kind) {}
  XmltvFailure kind() const { return m_kind; }

 private:
  XmltvFailure m_kind;
};

}  // namespace tarvio::panel
