/* Object database: attribute values of named objects. */
#ifndef VRBSOB_H
#define VRBSOB_H

#include "sibling_api.h"

#ifdef VRBSOB_BUILDING
#define VRBSOB_API SIBLING_EXPORT
#else
#define VRBSOB_API SIBLING_IMPORT
#endif

class VRBSOB_API CvrBase {
public:
    CvrBase();
    virtual ~CvrBase();
    CvrBase(const CvrBase &) = delete;
    CvrBase &operator=(const CvrBase &) = delete;
    int IsValid() const;

protected:
    int valid_;
};

class VRBSOB_API CvrODB : public CvrBase {
public:
    CvrODB(unsigned long odb_id, const char *name_buffer, int flags);
    ~CvrODB() override;
    int Open(int mode);
    int IsOpen() const;
    /* value: 512 bytes; returns 1 with the value (cut to 511 bytes) when the attribute exists */
    int GetValue(const char *object, const char *attribute, char *value, int flags);
    int Close(int flags);

private:
    struct connection;
    connection *connection_;
    unsigned long odb_id_;
};

/* Tells the stand-in which database file serves an identifier; a null path detaches.
   Returns 1 when the file exists and holds the object_attributes table, else 0. */
extern "C" VRBSOB_API int vrbsob_attach(unsigned long odb_id, const char *database_path);

/* The text encoding of GetValue. The file stores UTF-8; the host's own object database hands out
   its values in the host's code page, and so does the stand-in once told which: upper_half holds
   the code page's bytes 0x80 to 0xFF as 128 Unicode code points (0: no character). GetValue
   then takes its object and attribute names in that code page and hands out its values in it, a
   character the code page lacks as '?'. A null table (the default) hands out the values as the
   file stores them, UTF-8. Kept per identifier until set again; returns 1. */
extern "C" VRBSOB_API int vrbsob_set_code_page(unsigned long odb_id, const unsigned short *upper_half);

#endif
