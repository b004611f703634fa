/*
 * The stages of a sign-in, which AuthProvider starts at `initial`.
 */
#pragma once

enum class AuthStatus { initial, authenticating, authenticated, unauthenticated };
