#pragma once

#include <optional>
#include <string_view>

namespace tarvio::data {

// Language wanted for film and series details. Stored as "ro", "en" and "auto".
enum class MetadataLanguage { romanian, english, automatic };

inline constexpr MetadataLanguage kMetadataLanguages[] = {
    MetadataLanguage::romanian, MetadataLanguage::english, MetadataLanguage::automatic};

std::string_view metadataLanguageToDb(MetadataLanguage language);
// Exact comparison with the stored texts; none (or any other text) reads as romanian.
MetadataLanguage metadataLanguageFromDb(std::optional<std::string_view> text);

}  // namespace tarvio::data
