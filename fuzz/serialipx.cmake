# Fuzz targets of the SAP and SPX reply readers.
corvane_fuzz_target(sap_reply FOLDER access SOURCES sap_reply_fuzz.cpp LIBS corvane_access MAX_LEN 600)
corvane_fuzz_target(spx_reply FOLDER access SOURCES spx_reply_fuzz.cpp LIBS corvane_access MAX_LEN 600)
