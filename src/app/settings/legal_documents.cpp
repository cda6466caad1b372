/*
 * Holds the legal texts as literals and answers lookups by id. A small table gives the list's
 * order, titles and subtitles, while bodyOf() maps the same ids to the texts, so a new document
 * needs an entry in both. The licence page is in neither: titleOf() and textOf() test for its id
 * first and turn to OpenSourceLicenses. An unknown id gets a fallback string, not an error.
 */
#include "settings/legal_documents.h"

#include "settings/open_source_licenses.h"
#include "support/text/text_functions.h"

namespace tarvio::settings {

namespace {

// A raw literal, so quotation marks and line breaks stand as they will be shown. The breaks next
// to the parentheses belong to the text too, and textOf() trims them off. Each paragraph stays on
// one source line because LegalViewModel::richText() turns every line break into a new paragraph.
constexpr char kEula[] = R"(
END USER LICENSE AGREEMENT (EULA)
Tarvio Pro
Last updated: 1 December 2026

1. Acceptance
By installing, copying or using Tarvio Pro ("the program") you agree to the terms of this agreement. If you do not agree, do not install or use the program.

2. What the program is
Tarvio Pro is a media player and a client for IPTV services. It does not host, sell, provide or include any channels, films, series or other content. Everything it plays comes from the service provider you sign in to.

3. Licence
You are granted a limited, personal, non-exclusive, non-transferable and non-commercial licence to install and use the program on devices you own or control. You may not sell, rent, sublicense, modify or redistribute the program, or use it to offer a service to others.

4. Your responsibilities
- You are responsible for the credentials, server addresses and playlists you enter, and for keeping them private.
- You must use the program lawfully and only with content you have the right to watch.
- You are solely responsible for the content you access through your provider.

5. No warranty
The program is provided "as is" and "as available", without warranty of any kind, express or implied, including fitness for a particular purpose, availability or freedom from errors.

6. Limitation of liability
To the extent the law allows, the makers of the program are not liable for any indirect, incidental or consequential damage, loss of data or loss of service arising from the use of, or the inability to use, the program.

7. Updates
The program may offer updates, which may change or remove features. These terms may be revised; the version shown in the program applies from its "Last updated" date.

8. Termination
This licence ends automatically if you break its terms. You must then stop using the program and remove it from your devices.
)";

// This text describes what the program stores and whom it contacts, so a change to either needs an
// edit here, along with the "Last updated" line that the text names as the start of its validity.
constexpr char kPrivacy[] = R"(
PRIVACY POLICY
Tarvio Pro
Last updated: 1 December 2026

1. Data kept on your device
Tarvio Pro keeps the following only on your device:
- a reference to your sign-in (the credentials themselves are held in the system's secure store);
- your favourites, continue-watching progress, recently watched channels and content;
- your settings;
- cached channel, film and series lists, programme guide data and metadata.

2. Parties the program contacts
- Your IPTV provider, to sign in and to load lists and streams.
- The operator's panel, for optional program updates.
- Metadata and programme guide services that you configure.
- Trailer sites, only when you ask to watch a trailer.
No other party receives data from the program.

3. No sale of data
The program does not sell, rent or share your data, and shows no advertising based on it.

4. Children
The program is not directed at children. A parental PIN can hide or lock adult content.

5. Security
Credentials are kept in the system's secure store. The parental PIN is stored only as a salted hash, never in plain text.

6. Your choices
- Clear the cache at any time from the settings.
- Delete your data by signing out and removing the program.
- Back up and restore your favourites and settings.

7. Changes
This policy may change with the program; the version shown in the program applies from its "Last updated" date.
)";

// Section 2 sends the reader to "Open Source Licenses", the string OpenSourceLicenses::title()
// returns, so the two must change together.
constexpr char kCopyright[] = R"(
COPYRIGHT & RIGHTS RESERVED
Tarvio Pro
Last updated: 1 December 2026

1. Rights notice
The name Tarvio Pro, its logo, its visual design and its code are protected by copyright. All rights reserved.

2. Open-source components
The program includes open-source components, each under its own licence. Their licences are listed under "Open Source Licenses" in Settings → Legal.

3. Third-party marks and material
- Channel names, logos and film and series titles are the trademarks of their owners; the program claims no right over them.
- Artwork comes from your provider; metadata may come from TMDB, TVMaze and XMLTV sources. They remain the property of their owners.

4. Redistribution
The program may not be copied, redistributed or published outside its authorised channels.
)";

// Numbered headings, blank lines and hyphens are the only structure these texts can have:
// richText() escapes each line, so markup would show as plain characters.
constexpr char kDisclaimer[] = R"(
DISCLAIMER
Tarvio Pro
Last updated: 1 December 2026

1. No content
Tarvio Pro provides no content and guarantees none. It plays only what your provider offers.

2. Streams
The availability and quality of streams depend on your provider and your connection.

3. Guide and metadata
The programme guide, catch-up and metadata may be incomplete, late or wrong.

4. Service interruptions
The makers of the program are not responsible for buffering, outages, or regional limits on content.

5. Your own risk
You use the program at your own risk.

6. Subscriptions
Questions about your subscription, its channels or its billing go to your provider.
)";

// LegalViewModel pairs its icons with these entries by position, so reordering them also changes
// which icon a document gets. The views point at string literals, which live as long as the
// program.
const std::vector<LegalDocuments::Entry> kDocuments = {
    {"eula", "End User License Agreement (EULA)", "Licență utilizator final"},
    {"privacy", "Privacy Policy", "Date locale și rețea"},
    {"copyright", "Copyright & Rights Reserved", "Drepturi de autor"},
    {"disclaimer", "Disclaimer", "Limitări și responsabilitate"},
};

// The result points to static text that the caller must not free. Null stands for an unknown id,
// which lets textOf() tell it from a document.
const char* bodyOf(std::string_view id) {
  if (id == "eula") return kEula;
  if (id == "privacy") return kPrivacy;
  if (id == "copyright") return kCopyright;
  if (id == "disclaimer") return kDisclaimer;
  return nullptr;
}

}  // namespace

const std::vector<LegalDocuments::Entry>& LegalDocuments::documents() { return kDocuments; }

// Ids compare exactly, case included: "privacy" passes the first entry and returns "Privacy
// Policy" from the second, while "Privacy" and an empty id both end at "Legal".
QString LegalDocuments::titleOf(const QString& id) {
  const auto key = id.toStdString();
  // The licence page has no table entry, so without this test its title would be "Legal".
  if (key == kLicensesId) return OpenSourceLicenses::title();
  for (const auto& entry : kDocuments) {
    if (entry.id == key) return support::text::toQString(entry.title);
  }
  return QStringLiteral("Legal");
}

QString LegalDocuments::textOf(const QString& id) {
  const auto key = id.toStdString();
  // The licence page is put together anew on each call, which reads the licence files again.
  if (key == kLicensesId) return OpenSourceLicenses::text().trimmed();
  const char* body = bodyOf(key);
  // Without this test an unknown id would show an empty page.
  if (body == nullptr) return QStringLiteral("Document not found.");
  return QString::fromUtf8(body).trimmed();
}

}  // namespace tarvio::settings
