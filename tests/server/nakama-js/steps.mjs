// The named steps of a check against the server: each says ok or FAIL with its error, a failure
// does not stop the steps after it, and `finish` ends the run failed when any step failed.
let failed = 0;
let passed = 0;

export async function step(name, fn) {
  try {
    await fn();
    passed += 1;
    console.log("ok   " + name);
  } catch (e) {
    failed += 1;
    console.error("FAIL " + name + ": " + (e?.stack ?? JSON.stringify(e)));
  }
}

export function finish(check) {
  console.log(`nakama-js ${check} check: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}
