/*
 * The stages of a session, from which the redirect chooses the permitted pages.
 */
#pragma once

namespace tarvio::frame {

enum class AuthStatus { unknown, loading, authenticated, unauthenticated };

}  // namespace tarvio::frame
