// Starts the drill's WebAssembly within this script, so that the drill has
// printed its welcome and waits for its first line when the script ends,
// before the browser draws its first frame, which shows the first prompt
// as the floor's does: the runtime hands its imports here, and the binary
// is compiled and started at once. Compiled away from the main thread, the
// drill came to its first read a task after that frame in every engine,
// and its prompt waited for the next one (in WebKit some 50 ms on, since
// its frames keep well apart while a page loads); the binary is small
// enough that its compile and start take a millisecond or two, and the
// page's first task stays near the floor's (doc/performance.md has the
// figures).
// The binary is the one inside this script, since the page's policy lets it
// fetch nothing, not even a data: address; it is decoded by the browser's
// own Uint8Array.fromBase64 where there is one, which takes a fraction of
// the time of the runtime's getBinary(). A compile or a start that fails is
// reported as an error of the script itself would be (where the browser
// cannot report it, thrown again from a task of its own), so that the
// page's handler of errors says that the drill cannot start.
Module['instantiateWasm'] = function (imports, receive) {
  try {
    var binary = typeof Uint8Array.fromBase64 === 'function'
      ? Uint8Array.fromBase64(wasmBinaryFile.slice(dataURIPrefix.length)) : getBinary(wasmBinaryFile);
    var module = new WebAssembly.Module(binary);
    receive(new WebAssembly.Instance(module, imports), module);
  } catch (error) {
    if (typeof reportError === 'function') {
      reportError(error);
    } else {
      setTimeout(function () {
        throw error;
      });
    }
  }
  // The exports came to receive().
  return {};
};

// The runtime ends a run of main() by throwing an ExitStatus and catching
// it at once, also when main() has only gone to sleep at the drill's first
// read; that throw took a millisecond of the page's first task where a
// debugger or a driver listens to the page. Anything else is thrown on.
Module['quit'] = function (status, toThrow) {
  if (!(toThrow instanceof ExitStatus)) {
    throw toThrow;
  }
};
