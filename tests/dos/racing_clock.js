// Loaded into Node before dosbox_x_run.js by a test (--require): the host's clock as a very busy
// machine's engine sees it, 30 ms further on at every reading.
"use strict";
const hostNow = Date.now;
let ahead = 0;
Date.now = () => hostNow() + (ahead += 30);
