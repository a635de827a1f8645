// The template pieces read from a stream that the host opened: through the host's own run-time.
#include "frame/byte_order_mark.h"
#include "frame/export_guard.h"
#include "item_document/item_document_state.h"
#include "host_streams.h"
#include "rptlink/rptlink.h"
#include "template_pieces.h"

extern "C" RPTLINK_API int ruxhtml_get_templates(FILE *template_file)
{
    return rptlink::guarded(0, [&] {
        if (!template_file)
            return 0;
        const rptlink::host_runtime runtime = rptlink::host_runtime::of_host();
        if (!runtime.usable())
            return 0;  // the stream is left alone rather than read with the wrong functions
        rptlink::host_stream_reader stream(runtime, template_file);
        rptlink::without_byte_order_mark reader(stream);
        return rptlink::read_template_pieces(reader, *rptlink::item_html_templates);
    });
}
