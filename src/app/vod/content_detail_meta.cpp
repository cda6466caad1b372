/*
 * Turns the loose details of a title into labelled rows in a fixed order. A change of any input or
 * of the language runs rebuild(), which gathers the members into Inputs, lets the static rowsFor()
 * work out the rows and puts them in the model.
 */
#include "vod/content_detail_meta.h"

#include "ui/qml_app_strings.h"

namespace tarvio::vod {

std::vector<ContentDetailMetaRow> ContentDetailMeta::rowsFor(const ui::AppStrings& strings,
                                                             const Inputs& inputs) {
  std::vector<ContentDetailMetaRow> rows;
  // Drops empty values, so the optional inputs below can be passed as an empty string when they
  // are missing.
  const auto add = [&rows](QString label, const QString& value) {
    if (!value.isEmpty()) rows.push_back({std::move(label), value});
  };
  // The rating is tested before the star is added, since "★ " alone would no longer be empty and
  // would give a row without a rating.
  if (!inputs.rating.isEmpty()) add(strings.detailsRating(), QStringLiteral("★ ") + inputs.rating);
  add(strings.detailsYear(), inputs.year);
  add(strings.detailsDuration(), inputs.duration.value_or(QString()));
  add(strings.detailsGenre(), inputs.genre);
  if (inputs.source) {
    add(inputs.compact ? strings.detailsSourceShort() : strings.detailsSourceFull(),
        sourceName(strings, *inputs.source));
  }
  add(inputs.compact ? strings.detailsLanguageShort() : strings.detailsLanguageFull(),
      inputs.languageLabel.value_or(QString()));
  return rows;
}

QString ContentDetailMeta::sourceName(const ui::AppStrings& strings, data::MetadataSource source) {
  switch (source) {
    case data::MetadataSource::provider:
      return strings.metadataSourceProvider();
    case data::MetadataSource::tmdb:
      return QStringLiteral("TMDB");
    case data::MetadataSource::tvmaze:
      return QStringLiteral("TVMaze");
    // Shares the return after the switch, which also covers a value outside the enum.
    case data::MetadataSource::original:
      break;
  }
  return strings.metadataSourceOriginal();
}

ContentDetailMeta::ContentDetailMeta(QObject* parent) : QObject(parent), m_rows(this) {
  connect(this, &ContentDetailMeta::inputsChanged, this, &ContentDetailMeta::rebuild);
  connect(ui::QmlAppStrings::instance(), &ui::QmlAppStrings::languageChanged, this,
          &ContentDetailMeta::rebuild);
}

void ContentDetailMeta::rebuild() {
  Inputs inputs{m_rating, m_year, m_duration, m_genre, std::nullopt, m_languageLabel, m_compact};
  // Empty text has to stay nullopt, which leaves the source row out, instead of being converted to
  // some source.
  if (!m_source.isEmpty())
    inputs.source = data::fromStored<data::MetadataSource>(m_source.toStdString());
  const bool wasEmpty = empty();
  // A copy, because rows() returns a reference to the model's own vector, which setRows() is about
  // to change.
  const auto before = rows();
  m_rows.setRows(rowsFor(ui::QmlAppStrings::instance()->strings(), inputs));
  if (before != rows() || wasEmpty != empty()) emit rowsChanged();
}

}  // namespace tarvio::vod
