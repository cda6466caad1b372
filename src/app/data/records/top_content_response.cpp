/*
 * Reads and writes the most-watched lists. Reading is tolerant of odd list elements but strict
 * about the time stamp, and an error in a single item refuses the whole answer.
 */
#include "data/records/top_content_response.h"

#include "support/json/json_error.h"
#include "support/json/lenient.h"
#include "support/json/writer.h"

namespace tarvio::data {

using namespace support::json;

namespace {

std::vector<TopContentItem> items(const Value& o, std::string_view key) {
  std::vector<TopContentItem> list;
  for (const Value element : o[key].elements()) {  // no elements unless a list
    if (!element.isObject()) continue;
    // The item is read before its id is checked, so a malformed name throws even in an item that
    // would be left out.
    auto item = TopContentItem::fromJson(element);
    if (item.streamId > 0) list.push_back(std::move(item));
  }
  return list;
}

void writeItems(Writer& w, std::string_view key, const std::vector<TopContentItem>& list) {
  w.key(key).beginArray();
  for (const auto& item : list) item.toJson(w);
  w.endArray();
}

}  // namespace

TopContentResponse TopContentResponse::fromJson(const Value& o) {
  requireObject(o, "TopContentResponse");
  const Value generated = o["generated_at"];
  std::optional<std::int64_t> generatedAt;
  // A missing or null stamp leaves `generatedAt` unset; another value that gives no integer throws
  // instead of passing as "no stamp".
  if (!generated.isAbsent()) {
    generatedAt = generated.int64();
    if (!generatedAt) {
      throw JsonTypeError(std::string("key \"generated_at\": expected an integer, found ") +
                          kindName(generated.kind()));
    }
  }
  return TopContentResponse{
      .movies = items(o, "movies"),
      .series = items(o, "series"),
      .channels = items(o, "channels"),
      .generatedAt = generatedAt,
  };
}

std::string TopContentResponse::toJson() const {
  Writer w;
  w.beginObject();
  writeItems(w, "movies", movies);
  writeItems(w, "series", series);
  writeItems(w, "channels", channels);
  // Leaving the key out lets fromJson read the stamp back as none.
  if (generatedAt) w.field("generated_at", *generatedAt);
  w.endObject();
  return w.take();
}

}  // namespace tarvio::data
