// Compiles nothing of its own: the target that holds the build's compiled
// common header (see project_precompile in cmake/ProjectHelpers.cmake).
