#pragma once
// The document the single-document window needs: it holds no data, reads
// and writes nothing.
class CZedra32Doc {
public:
    bool OnNewDocument() { return true; }
};
