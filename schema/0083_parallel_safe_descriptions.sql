-- The property description functions only compute text (get_ingatlan_adatsor also reads
-- two tables), so they are safe in parallel workers. Marked unsafe (the default), any
-- statement that names them, such as the balance table, ran without parallel workers.
ALTER FUNCTION _cim_resz(text, text) PARALLEL SAFE;
ALTER FUNCTION ingatlan_adatsor(text, text, text, text, text, text, text, boolean) PARALLEL SAFE;
ALTER FUNCTION get_ingatlan_adatsor(integer, boolean) PARALLEL SAFE;
