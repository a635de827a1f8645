-- Display names of the example report's items for the object database stand-in:
--   sqlite3 items.db < examples/display-names.sql
-- The links table drops the first 14 characters of a display name (the item symbol, padded).
CREATE TABLE IF NOT EXISTS object_attributes(object TEXT, attribute TEXT, value TEXT, PRIMARY KEY(object, attribute));
INSERT OR REPLACE INTO object_attributes(object, attribute, value) VALUES
  ('E001 REFLUX PUMP #1 A', 'Display Name', 'E001          Reflux pump #1 A'),
  ('E002 FEED PREHEATER', 'Display Name', 'E002          Feed preheater'),
  ('C003 GEARBOX', 'Display Name', 'C003          Gearbox'),
  ('D004 SURGE DRUM #2', 'Display Name', 'D004          Surge drum #2'),
  ('SD005 ROADS AND PAVING', 'Display Name', 'SD005         Roads and paving'),
  ('E006 COOLER, AIR FIN', 'Display Name', 'E006          Cooler, air fin'),
  ('BP007 UTILITY PIPING', 'Display Name', 'BP007         Utility piping'),
  ('C008 TUBE BUNDLE', 'Display Name', 'C008          Tube bundle'),
  ('BLDG009 LABORATORY', 'Display Name', 'BLDG009       Laboratory'),
  ('D010 SPLITTER', 'Display Name', 'D010          Splitter'),
  ('BE011 MOTOR FEEDERS', 'Display Name', 'BE011         Motor feeders'),
  ('SD012 STORM WATER DRAINAGE', 'Display Name', 'SD012         Storm water drainage'),
  ('C013 MECHANICAL SEAL', 'Display Name', 'C013          Mechanical seal'),
  ('BC014 PITS AND TRENCHES', 'Display Name', 'BC014         Pits and trenches'),
  ('BI015 PERSONNEL PROTECTION', 'Display Name', 'BI015         Personnel protection'),
  ('BST016 TECHNICAL STRUCTURE', 'Display Name', 'BST016        Technical structure'),
  ('BLDG017 WAREHOUSE', 'Display Name', 'BLDG017       Warehouse'),
  ('BPT018 PAINTING OF EQUIPMENT', 'Display Name', 'BPT018        Painting of equipment'),
  ('E019 COOLER, AIR FIN #2', 'Display Name', 'E019          Cooler, air fin #2'),
  ('BIN020 FIELD INSTRUMENTS', 'Display Name', 'BIN020        Field instruments');
