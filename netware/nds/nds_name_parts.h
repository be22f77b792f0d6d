#pragma once
// An object name split into its parts, as the wizard's NetWare page and its
// dialogs pass names between them. Names there carry the tree as their last
// component ("PRN.SALES.ACME.ACME"); bindery names read "queue@server".

#include <string>

struct CNdsNameParts {
    std::string m_strObject;
    std::string m_strContext;
    std::string m_strFileServer;
    std::string m_strTree;

    // Object name, "." and context (the object alone without a context).
    std::string DirectoryName() const;
};

// With '@': object before it, file server after it (context and tree kept).
// Without '.': all object, no context, no tree. Else the object is the part
// before the first '.'; of the rest (leading dots removed) the part after the
// last '.' is the tree and the part before it (trailing dots removed) the
// context; a rest without '.' is all context.
void SplitName(const std::string& text, CNdsNameParts& parts);
