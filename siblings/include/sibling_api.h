/* Export and import markers for the three sibling libraries. */
#ifndef SIBLING_API_H
#define SIBLING_API_H

#if defined(_WIN32)
#define SIBLING_EXPORT __declspec(dllexport)
#define SIBLING_IMPORT __declspec(dllimport)
#else
#define SIBLING_EXPORT __attribute__((visibility("default")))
#define SIBLING_IMPORT
#endif

#endif
