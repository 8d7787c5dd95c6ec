// What the browser keeps of the city whatever ends the visit: a confirmed building survives a tab
// closed or a browser killed the moment after the confirmation, and a browser that runs out of
// storage lets the game play on and says once that it cannot save. At phone size, as the other
// browser tests.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, tempProfile, removeProfile, startServer, openGame, PHONE } from './browser.mjs';
import { startConstruction, states } from './scripts.mjs';

let server;
before(async () => {
  server = await startServer();
});
after(async () => {
  await server.close();
});

const state = (tab) => tab.evaluate(() => window.skylift.state());
const run = (tab, script) => tab.evaluate((s) => window.skylift.run(s), script);

async function play(tab, script) {
  const result = await run(tab, script);
  assert.equal(result.status, 0, result.output);
  return states(result.output);
}

// A construction of type 1 on cell 1,1 played to its result, then confirmed: the script ends with the
// confirmation (its last state holds the building and its coins), before anything waits for the copy
// to IndexedDB.
function buildAndConfirm(blocks = 8) {
  const lines = [];
  for (let i = 0; i < blocks; ++i) {
    lines.push('wait-until construction.droneState == "MovingBetween2And3" 20', 'wait 1.5', 'drop');
  }
  lines.push('wait-until windows.ResultWindow == true 30', 'click ResultConfirmButton', 'dump');
  return startConstruction() + lines.join('\n') + '\n';
}

// A browser with a profile that outlives it, as a player's does across visits.
function visits() {
  const v = { profile: tempProfile(), browser: null };
  v.start = async () => {
    v.browser = await launch({ profile: v.profile });
    return v.browser;
  };
  v.kill = async () => {
    const process = v.browser.process();
    const gone = new Promise((resolve) => process.once('exit', resolve));
    process.kill('SIGKILL');
    await gone;
    v.browser = null;
  };
  v.remove = async () => {
    if (v.browser) await v.browser.close().catch(() => {});
    removeProfile(v.profile);
  };
  return v;
}

describe('a confirmed building', () => {
  test('stays when the browser is killed right after the confirmation', async () => {
    const v = visits();
    try {
      await v.start();
      let tab = await openGame(v.browser, server.url, { args: ['--seed', '5'] });
      const confirmed = (await play(tab, buildAndConfirm())).at(-1);
      assert.equal(confirmed.records.length, 1);
      assert.equal(confirmed.prefs.UnderConstruction, undefined, 'confirmed');
      // The confirmation's files went to IndexedDB in the frame that wrote them; a kill after their
      // own transactions ends (milliseconds, not the copy of the whole directory) keeps them.
      assert.equal(await tab.evaluate(() => window.skylift.stored()), true);
      await v.kill();
      await v.start();
      tab = await openGame(v.browser, server.url);
      const s = await state(tab);
      assert.equal(s.records.length, 1, 'the building');
      assert.deepEqual(s.records[0], confirmed.records[0]);
      assert.equal(s.windows.InterruptedWindow, false, 'nothing to offer again');
      assert.ok(s.prefs.Coins >= confirmed.prefs.Coins, `${s.prefs.Coins} after ${confirmed.prefs.Coins}`);
    } finally {
      await v.remove();
    }
  });

  test('stays when the tab is closed right after the confirmation', async () => {
    const v = visits();
    try {
      await v.start();
      let tab = await openGame(v.browser, server.url, { args: ['--seed', '5'] });
      const confirmed = (await play(tab, buildAndConfirm())).at(-1);
      await tab.close({ runBeforeUnload: true });
      tab = await openGame(v.browser, server.url);
      const s = await state(tab);
      assert.equal(s.records.length, 1, 'the building');
      assert.deepEqual(s.records[0], confirmed.records[0]);
    } finally {
      await v.remove();
    }
  });
});

describe('a construction paid for and cut short', () => {
  test('by a killed browser is offered at the next visit, and taking back its price restores the balance', async () => {
    const v = visits();
    try {
      await v.start();
      let tab = await openGame(v.browser, server.url, { args: ['--seed', '5'] });
      const paid = (await play(tab, startConstruction() + 'dump\n')).at(-1);
      assert.equal(paid.scene, 'ConstructionScene');
      assert.equal(paid.prefs.ConstructionPaid, 139);
      assert.equal(await tab.evaluate(() => window.skylift.synced()), true);
      await v.kill();
      await v.start();
      tab = await openGame(v.browser, server.url);
      let s = await state(tab);
      assert.equal(s.windows.InterruptedWindow, true);
      assert.equal(s.labels.InterruptedRefundButtonLabel, 'Take back 139 coins');
      assert.equal(s.prefs.Coins, paid.prefs.Coins);
      s = (await play(tab, 'click InterruptedRefundButton\ndump\n')).at(-1);
      assert.equal(s.windows.InterruptedWindow, false);
      assert.equal(s.prefs.Coins, paid.prefs.Coins + 139);
    } finally {
      await v.remove();
    }
  });
});

describe('storage over its quota', () => {
  test('the game plays on and says once that it cannot save', async () => {
    const v = visits();
    try {
      await v.start();
      const tab = await v.browser.newPage();
      // The site's storage is full from the first write on: reading works, every write is refused.
      await tab.evaluateOnNewDocument(() => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          if (window.skyliftStorageFull) {
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          }
          return put.apply(this, args);
        };
        window.skyliftStorageFull = true;
      });
      await tab.emulate({ viewport: PHONE, userAgent: await v.browser.userAgent() });
      await tab.goto(`${server.url}?test&arg=--seed&arg=5`);
      await tab.waitForFunction(() => window.skylift && window.skylift.firstFrameMs() !== null, {
        timeout: 60000,
      });
      const confirmed = (await play(tab, buildAndConfirm())).at(-1);
      assert.equal(confirmed.scene, 'PlanningScene');
      assert.equal(confirmed.records.length, 1, 'the game plays on');
      const notice = await tab.evaluate(() => {
        const n = document.getElementById('notice');
        return { shown: !n.hidden, text: n.textContent };
      });
      assert.equal(notice.shown, true);
      assert.match(notice.text, /does not let Skylift save/);
      assert.equal((await tab.evaluate(() => window.skylift.storage())).ok, false);
      // More saves come and go without a second word.
      const errors = [];
      tab.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      const later = (await play(tab, startConstruction({ cell: [2, 1] }) + 'dump\n')).at(-1);
      assert.equal(later.scene, 'ConstructionScene');
      assert.deepEqual(errors, []);
    } finally {
      await v.remove();
    }
  });
});
