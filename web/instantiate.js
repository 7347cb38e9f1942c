// Starts the drill's WebAssembly without holding the page up: the runtime
// hands its imports here, and WebAssembly.instantiate compiles the binary
// away from the page's main thread, where a synchronous compile kept the
// first paint and the child's first tap waiting for as long as it took.
// The binary is the one inside this script, decoded by the runtime's own
// getBinary(), since the page's policy lets it fetch nothing, not even a
// data: address. A compile or a start that fails is reported as an error
// of the script itself would be (where the browser cannot report it, thrown
// again from a task of its own), so that the page's handler of errors says
// that the drill cannot start.
Module['instantiateWasm'] = function (imports, receive) {
  new Promise(function (resolve) {
    resolve(WebAssembly.instantiate(getBinary(wasmBinaryFile), imports));
  }).then(function (made) {
    receive(made.instance, made.module);
  }).catch(function (error) {
    if (typeof reportError === 'function') {
      reportError(error);
    } else {
      setTimeout(function () {
        throw error;
      });
    }
  });
  // The exports come to receive() once they are made.
  return {};
};
