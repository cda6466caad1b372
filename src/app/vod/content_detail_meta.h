#pragma once

#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/options/metadata_source.h"
#include "ui/models/record_list_model.h"
#include "ui/strings/app_strings.h"

namespace tarvio::vod {

// One label and value of the "Detalii" block.
struct ContentDetailMetaRow {
  Q_GADGET
  Q_PROPERTY(QString label MEMBER label)
  Q_PROPERTY(QString value MEMBER value)

 public:
  QString label;
  QString value;
  bool operator==(const ContentDetailMetaRow&) const = default;
};

// The details block of the movie and series pages and the series information sheet: rating,
// year, duration, genre, where the metadata came from and its language, each only when it has
// a value. The compact form (the sheet) has shorter labels.
class ContentDetailMeta : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ContentDetailMetaState)
  Q_PROPERTY(QString rating MEMBER m_rating NOTIFY inputsChanged)
  Q_PROPERTY(QString year MEMBER m_year NOTIFY inputsChanged)
  Q_PROPERTY(QString duration MEMBER m_duration NOTIFY inputsChanged)
  Q_PROPERTY(QString genre MEMBER m_genre NOTIFY inputsChanged)
  // The stored text of a metadata source ("tvmaze"); empty for none.
  Q_PROPERTY(QString source MEMBER m_source NOTIFY inputsChanged)
  Q_PROPERTY(QString languageLabel MEMBER m_languageLabel NOTIFY inputsChanged)
  Q_PROPERTY(bool compact MEMBER m_compact NOTIFY inputsChanged)
  Q_PROPERTY(tarvio::ui::RecordListModelBase* rows READ rowModel CONSTANT)
  Q_PROPERTY(bool empty READ empty NOTIFY rowsChanged)

 public:
  struct Inputs {
    QString rating;
    QString year;
    std::optional<QString> duration;
    QString genre;
    std::optional<data::MetadataSource> source;
    std::optional<QString> languageLabel;
    bool compact = false;
  };
  static std::vector<ContentDetailMetaRow> rowsFor(const ui::AppStrings& strings,
                                                   const Inputs& inputs);
  static QString sourceName(const ui::AppStrings& strings, data::MetadataSource source);

  explicit ContentDetailMeta(QObject* parent = nullptr);

  ui::RecordListModelBase* rowModel() { return &m_rows; }
  const std::vector<ContentDetailMetaRow>& rows() const { return m_rows.rows(); }
  bool empty() const { return m_rows.rows().empty(); }

 signals:
  void inputsChanged();
  void rowsChanged();

 private:
  void rebuild();

  QString m_rating;
  QString m_year;
  QString m_duration;
  QString m_genre;
  QString m_source;
  QString m_languageLabel;
  bool m_compact = false;
  ui::RecordListModel<ContentDetailMetaRow> m_rows;
};

}  // namespace tarvio::vod
