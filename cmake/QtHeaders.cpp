// Compiles nothing: the target it belongs to only builds the shared precompiled header.
