#pragma once

namespace tarvio::catalogue {

// Film and series details from the public metadata services. A least form: the enrichment
// itself comes with the metadata work; the frame already shares one instance.
class MetadataService {
 public:
  MetadataService() = default;
  MetadataService(const MetadataService&) = delete;
  MetadataService& operator=(const MetadataService&) = delete;
};

}  // namespace tarvio::catalogue
