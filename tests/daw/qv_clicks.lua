ardour {
	["type"]    = "dsp",
	name        = "QV Test Clicks",
	category    = "Utility",
	author      = "QV tests",
	license     = "MIT",
	description = [[The test signal: clicks at fixed transport positions, silence elsewhere.]]
}
function dsp_ioconfig () return { { audio_in = 2, audio_out = 2 } } end
local clicks = { { 0, 1.0 }, { 72000, -0.5 } }
function dsp_run (ins, outs, n_samples)
	local pos = Session:transport_sample ()
	local rolling = Session:transport_rolling ()
	for c = 1, 2 do
		ARDOUR.DSP.memset (outs[c], 0, n_samples)
		if rolling then
			local a = outs[c]:array ()
			for _, k in ipairs (clicks) do
				if k[1] >= pos and k[1] < pos + n_samples then a[k[1] - pos + 1] = k[2] end
			end
		end
	end
end
