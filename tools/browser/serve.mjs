// A static file server on the loopback address for the pages a browser tool opens over HTTP
// (Lighthouse audits what is served, not file:// pages). Serves one folder; nothing else.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';

const types = { '.htm': 'text/html; charset=utf-8', '.html': 'text/html; charset=utf-8', '.png': 'image/png', '.txt': 'text/plain; charset=utf-8' };

// Starts serving folder on 127.0.0.1 at a free port; resolves to { url, close }.
export function serve(folder) {
  const server = createServer((request, response) => {
    const path = normalize(join(folder, decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    let found = null;
    try {
      if ((path === folder || path.startsWith(folder.endsWith(sep) ? folder : folder + sep)) && statSync(path).isFile()) found = path;
    } catch {
      // not there
    }
    if (!found) {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found');
      return;
    }
    response.writeHead(200, { 'content-type': types[extname(found)] || 'application/octet-stream' });
    createReadStream(found).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((done) => server.close(done)) }));
  });
}
