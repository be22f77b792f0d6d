#pragma once
// What the wizard's NetWare page and its dialogs share: the directory
// failure boxes (a literal text with the code as "%#X", error icon), the one
// report of a failed object creation or assignment, and the directory
// context steps they all take before a call.

#include <string>

constexpr const char* kNwTreeError = "Error Getting NDS Tree information.  Error code: %#X";
constexpr const char* kNwContextError = "Error setting NDS context information.  Error code: %#X";
constexpr const char* kNwPopulateError = "Error populating NDS Tree.  Error code: %#X";
constexpr const char* kNwListError =
    "Error retrieving list of objects. Do you have rights to view this context?  Error code: %#X";

// The box of format (one "%#X") with code.
void NwDirectoryError(const char* format, int code);

// The message of an object error by its code, formatted with the name and
// the code ("%X"); shown once with OK. Returns the string id shown.
unsigned ReportObjectError(int code, const std::string& name);
unsigned ObjectErrorMessage(int code);
std::string FormatObjectError(int code, const std::string& name);

// Directory error codes the page tells apart.
constexpr int kDsObjectExists = -606;
constexpr int kDsAssignFailed = -608;
constexpr int kDsInvalidName = -610;
constexpr int kDsNameTooLong = -353;
constexpr int kDsPartTooLong = -334;
constexpr int kDsNoSuchEntry = -601;

// Sets the context's tree (key 11) and name context (key 3).
int NwSetContextTree(unsigned context, const std::string& paddedTree);
int NwSetContextName(unsigned context, const std::string& nameContext);
