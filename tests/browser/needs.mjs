// What the browser tests need beyond Node.js: the packages of tools/browser (npm ci there, as
// tools/install-build-deps does) and a Chromium on the PATH. Without one of them a test fails
// and says what is missing: a machine on which tools/install-build-deps ran has them all, and a
// test that passed without them would hide a missing install step. Where they are missing on
// purpose, ctest -LE quality (Lighthouse and the validator) or -LE browser leaves the tests out.
export async function needs(modules) {
  const missing = (what) => {
    console.log(`FAIL ${what}: run tools/install-build-deps (it installs chromium, and the packages of tools/browser with npm ci), or leave these tests out with ctest -LE browser`);
    process.exit(1);
  };
  const loaded = [];
  for (const module of modules) {
    try {
      loaded.push(await import(module));
    } catch (error) {
      if (error?.code !== 'ERR_MODULE_NOT_FOUND') throw error;
      missing(error.message.split('\n')[0]);
    }
  }
  const { findChromium } = await import('../../tools/browser/chromium.mjs').catch((error) => missing(error.message.split('\n')[0]));
  if (!findChromium()) missing('no chromium on the PATH');
  return loaded;
}
