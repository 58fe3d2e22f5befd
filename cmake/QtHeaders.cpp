// SPDX-License-Identifier: GPL-3.0-or-later
// Compiles nothing: the target it belongs to only builds the shared precompiled header.
