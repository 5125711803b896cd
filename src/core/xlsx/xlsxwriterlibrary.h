#pragma once

#include <QString>

#include <xlsxwriter.h>

// The functions of libxlsxwriter that the workbook writer calls, loaded at
// run time rather than linked. QuaZip exports its own, changed copy of
// minizip under minizip's names, so in a program linked with both the zip
// calls of libxlsxwriter would end in QuaZip's copy and crash. Loaded with
// RTLD_DEEPBIND, libxlsxwriter and the minizip it brings resolve their
// calls among themselves first.
struct XlsxWriterLibrary
{
#define EZH_XLSXWRITER_FUNCTIONS(X)                                                                                    \
    X(workbook_new_opt)                                                                                                \
    X(lxw_workbook_free)                                                                                               \
    X(workbook_add_worksheet)                                                                                          \
    X(workbook_add_format)                                                                                             \
    X(workbook_close)                                                                                                  \
    X(format_set_bold)                                                                                                 \
    X(format_set_bg_color)                                                                                             \
    X(format_set_bottom)                                                                                               \
    X(format_set_num_format)                                                                                           \
    X(format_set_unlocked)                                                                                             \
    X(lxw_format_get_xf_index)                                                                                         \
    X(worksheet_write_string)                                                                                          \
    X(worksheet_freeze_panes)                                                                                          \
    X(worksheet_protect)                                                                                               \
    X(worksheet_set_column)                                                                                            \
    X(lxw_strerror)
#define EZH_XLSXWRITER_POINTER(name) decltype(&::name) name = nullptr;
    EZH_XLSXWRITER_FUNCTIONS(EZH_XLSXWRITER_POINTER)
#undef EZH_XLSXWRITER_POINTER

    // The library, loaded on the first call; nullptr with *error saying why
    // when it cannot be had (not installed, or a build whose sanitizer
    // runtime cannot load it apart).
    static const XlsxWriterLibrary *instance(QString *error);
};
