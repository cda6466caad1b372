/*
 * Backs two pages with one class: the legal list, whose rows are set at construction, and the
 * document page, whose title and text are looked up from m_docId on each read. open() pushes a
 * route that carries the id, and servicesArrived() takes an id back from the router's top page.
 * Before a router arrives, open() and back() do nothing.
 */
#include "settings/legal_view_model.h"

#include <string>
#include <vector>

#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "settings/legal_documents.h"
#include "settings/open_source_licenses.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"
#include "support/text/text_functions.h"

namespace tarvio::settings {

namespace {

std::vector<LegalRow> listRows() {
  // The icon glyphs in the documents' order.
  static const char* const kIcons[] = {"≣", "◈", "©", "ℹ"};
  std::vector<LegalRow> rows;
  std::size_t index = 0;
  for (const auto& entry : LegalDocuments::documents()) {
    rows.push_back({support::text::toQString(entry.id), support::text::toQString(entry.title),
                    support::text::toQString(entry.subtitle),
                    QString::fromUtf8(kIcons[index++ % 4])});
  }
  rows.push_back({support::text::toQString(LegalDocuments::kLicensesId),
                  OpenSourceLicenses::title(),
                  QStringLiteral("Licențele bibliotecilor Qt și ale dependențelor incluse"),
                  QStringLiteral("</>")});
  return rows;
}

}  // namespace

LegalViewModel::LegalViewModel(QObject* parent) : ScopedViewModel(parent) {
  m_rows.setRows(listRows());
}

LegalViewModel::LegalViewModel(support::state::ProviderContainer& container, QObject* parent)
    : ScopedViewModel(container, parent) {
  m_rows.setRows(listRows());
  servicesArrived(container);
}

void LegalViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_router = container.read(frame::appRouterProvider);
  // top() is asked only when a page exists. The id is a copy taken here, so later navigation does
  // not change it.
  m_docId = m_router->pages().empty()
                ? QString()
                : QString::fromStdString(frame::AppRoutes::legalDocument(m_router->top()));
  emit documentChanged();
}

QString LegalViewModel::title() const { return LegalDocuments::titleOf(m_docId); }

QString LegalViewModel::text() const { return LegalDocuments::textOf(m_docId); }

QString LegalViewModel::richText() const {
  QString html;
  // "A\n\nB" gives three paragraphs, the middle one holding a space so that the blank line keeps
  // its height. Escaping stops a "<" in a licence text from being read as markup.
  for (const QString& line : text().split(QLatin1Char('\n'))) {
    html += QStringLiteral("<p style=\"line-height:150%; margin:0\">") +
            (line.isEmpty() ? QStringLiteral("&nbsp;") : line.toHtmlEscaped()) +
            QStringLiteral("</p>");
  }
  return html;
}

void LegalViewModel::open(const QString& docId) {
  if (m_router) m_router->push("/settings/legal/" + docId.toStdString());
}

void LegalViewModel::back() {
  if (m_router) m_router->pop();
}

}  // namespace tarvio::settings
