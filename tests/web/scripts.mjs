// Scripts in the headless runner's language that the browser tests play in the page (and natively, to
// compare the two).

// Chooses type 1 on a cell with the proposed number of blocks and starts the construction.
export function startConstruction({ cell = [1, 1] } = {}) {
  return (
    [
      'click BuildingButton_0',
      `tap-cell ${cell[0]} ${cell[1]}`,
      'click ParamsConfirmButton',
      'wait-until scene == "ConstructionScene" 5',
      'wait-until construction.totalBlocks > 0 5',
    ].join('\n') + '\n'
  );
}

// Drops each of `blocks` blocks after a steady second and a half of sweep, and confirms the result.
export function playConstruction(blocks) {
  const lines = [];
  for (let i = 0; i < blocks; ++i) {
    lines.push('wait-until construction.droneState == "MovingBetween2And3" 20', 'wait 1.5', 'drop');
  }
  lines.push(
    'wait-until windows.ResultWindow == true 30',
    `expect construction.placedBlocks == ${blocks}`,
    'dump',
    'click ResultConfirmButton',
    'wait-until scene == "PlanningScene" 10',
    // The island settled: the coin manager has taken the balance.
    'wait 1',
    'dump',
  );
  return lines.join('\n') + '\n';
}

// The first building of a new city: type 1 on cell (1, 1), the 8 blocks first proposed.
export function buildFirstBuilding() {
  return startConstruction() + playConstruction(8);
}

// The STATE lines of a runner's output, parsed.
export function states(output) {
  return output
    .split('\n')
    .filter((line) => line.startsWith('STATE '))
    .map((line) => JSON.parse(line.slice('STATE '.length)));
}
