/* Calls the library as a C host does: wraps a text, asks for the kind of a file, and uses a
   list of the list library. */
#include <stdio.h>
#include <string.h>

#include <rptlink/rptlink.h>
#include <vrlista.h>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    if (!ruv_extract_create_htm_file("hello", argv[1]))
        return 3;
    if (get_qor_report_file_type(argv[1]) != 9)
        return 4;
    rl_list items = list2_create();
    list2_append_to_end(items, "PUMP #2 A", 7);
    char name[512];
    get_item_name(items, 7, name);
    char anchor[512];
    unsigned int length = change_space_to_uscore(name, anchor);
    list2_delete(items);
    if (length != 9 || strcmp(anchor, "PUMP_$2_A") != 0)
        return 5;
    puts("consumer ok");
    return 0;
}
